#include "working_time.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "civil_time.h"
#include "test_support.h"
#include "time_zone.h"

using test_support::UtcSeconds;
using WorkingTime::kAlways;
using WorkingTime::kNever;
using WorkingTime::kOutside;

namespace {

// Central Europe: forward on 29 March 2026 and back on 25 October, both at
// 01:00 UTC. South-east Australia: back on 5 April 2026 at 03:00 local
// (16:00 UTC the day before), forward on 4 October at 02:00 (16:00 UTC).
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kSydney = "AEST-10AEDT,M10.1.0,M4.1.0/3";

// A zone's clock from its rule, kept together since the clock holds the zone.
class RuleClock {
 public:
  explicit RuleClock(const char* text) : zone_(Zone(text)), clock_(*zone_) {}
  TimeZone::LocalClock& clock() { return clock_; }

 private:
  static std::unique_ptr<TimeZone::Zone> Zone(const char* text) {
    TimeZone::Rule rule;
    EXPECT_TRUE(TimeZone::ParseRule(text, &rule)) << text;
    return TimeZone::ZoneOfRule(rule);
  }
  std::unique_ptr<TimeZone::Zone> zone_;
  TimeZone::LocalClock clock_;
};

WorkingTime::Rules Rules(const char* days, const char* hours) {
  WorkingTime::Reading reading = WorkingTime::Read(days, hours);
  EXPECT_FALSE(reading.daysRefused) << days;
  EXPECT_FALSE(reading.hoursRefused) << hours;
  return reading.rules;
}

// For failure messages: a moment as UTC, or the name of a sentinel.
std::string Utc(Timestamp t) {
  if (t == INT64_MAX) return "kOutside/kNever";
  if (t == INT64_MIN) return "kAlways";
  CivilTime::Moment m = CivilTime::FromLocalSeconds(t);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", m.year, m.month, m.day,
                m.hour, m.minute, m.second);
  return text;
}

constexpr unsigned Day(int weekday) { return 1u << weekday; }
constexpr unsigned kSun = Day(0), kMon = Day(1), kTue = Day(2), kWed = Day(3), kThu = Day(4),
                   kFri = Day(5), kSat = Day(6);
constexpr unsigned kMonToFri = kMon | kTue | kWed | kThu | kFri;

// ------------------------------------------------------------ reading

struct DaysCase {
  const char* text;
  bool readable;
  unsigned days;
};

TEST(WorkingTimeTest, DaysReadEnglishAndGermanNamesListsAndRanges) {
  const DaysCase cases[] = {
      {"", true, WorkingTime::kEveryDay},
      {"   ", true, WorkingTime::kEveryDay},
      {"Mon-Fri", true, kMonToFri},
      {"mon,WED,fri", true, kMon | kWed | kFri},
      {"Mon-Wed,Fri", true, kMon | kTue | kWed | kFri},
      {" Sat - Sun ", true, kSat | kSun},
      {"Fri-Mon", true, kFri | kSat | kSun | kMon},  // forward through the week
      {"Sun-Sat", true, WorkingTime::kEveryDay},
      {"Mon-Mon", true, kMon},
      {"Mon-Fri,Wed", true, kMonToFri},
      {"Monday,Tuesday", true, kMon | kTue},
      {"Tues,Thurs", true, kTue | kThu},
      {"Mo-Fr", true, kMonToFri},
      {"Di., Do.", true, kTue | kThu},
      {"MONTAG-mittwoch", true, kMon | kTue | kWed},
      {"Sa,So", true, kSat | kSun},
      {"Sonnabend", true, kSat},
      {"Sonnt", true, kSun},
      {"Su,Th", true, kSun | kThu},
      // Refused, whole: the default stays.
      {"M", false, 0},             // one letter
      {"T", false, 0},
      {"Son", false, 0},           // Sonntag or Sonnabend
      {"Mon,,Fri", false, 0},      // an empty part
      {"Mon-Fri,", false, 0},
      {"Mon-Wed-Fri", false, 0},
      {"Mon-", false, 0},
      {"-Fri", false, 0},
      {"Mon Fri", false, 0},       // blanks do not separate
      {"Funday", false, 0},
      {"1-5", false, 0},
      {"Mon;Fri", false, 0},
      {"Mon..", false, 0},
  };
  for (const DaysCase& c : cases) {
    unsigned days = 0x55;  // unchanged by a refusal
    EXPECT_EQ(WorkingTime::ParseDays(c.text, &days), c.readable) << c.text;
    EXPECT_EQ(days, c.readable ? c.days : 0x55u) << c.text;
  }
}

struct HoursCase {
  const char* text;
  const char* canonical;  // nullptr: refused
};

TEST(WorkingTimeTest, HoursReadRangesIntoTheirCanonicalForm) {
  const HoursCase cases[] = {
      {"", "00:00-24:00"},
      {"08:00-12:00,13:00-18:00", "08:00-12:00,13:00-18:00"},
      {" 13:00 - 18:00 ,8:00-12:00", "08:00-12:00,13:00-18:00"},  // sorted
      {"22:00-06:00", "22:00-06:00"},
      {"00:00-24:00", "00:00-24:00"},
      {"22:00-00:00", "22:00-24:00"},
      {"23:59-23:58", "23:59-23:58"},  // a minute short of a day
      {"8-12", "08:00-12:00"},
      {"8.30-12.15", "08:30-12:15"},
      {"09:00-17:00,09:00-17:00", "09:00-17:00"},
      {"09:00-17:00,08:00-20:00", "08:00-20:00,09:00-17:00"},  // overlap: the union counts
      // Refused.
      {"08:00-08:00", nullptr},  // nothing, or the whole day?
      {"00:00-00:00", nullptr},
      {"24:00-08:00", nullptr},
      {"08:00", nullptr},
      {"08:00-12:00,", nullptr},
      {",08:00-12:00", nullptr},
      {"25:00-26:00", nullptr},
      {"08:60-09:00", nullptr},
      {"08:00-24:01", nullptr},
      {"8:5-9:00", nullptr},
      {"008:00-09:00", nullptr},
      {"08:00-12:00-13:00", nullptr},
      {"08:00 12:00", nullptr},
      {"a-b", nullptr},
      {"-", nullptr},
      {"08:00-12:00;13:00-18:00", nullptr},
  };
  for (const HoursCase& c : cases) {
    WorkingTime::Hours hours;
    hours.count = 0;
    bool readable = WorkingTime::ParseHours(c.text, &hours);
    EXPECT_EQ(readable, c.canonical != nullptr) << c.text;
    if (readable && c.canonical != nullptr) {
      EXPECT_EQ(WorkingTime::FormatHours(hours), c.canonical) << c.text;
    } else {
      EXPECT_EQ(hours.count, 0) << c.text << ": left unchanged";
    }
  }
}

TEST(WorkingTimeTest, ARangePastMidnightEndsOnTheNextDay) {
  WorkingTime::Hours hours;
  ASSERT_TRUE(WorkingTime::ParseHours("22:00-06:00", &hours));
  ASSERT_EQ(hours.count, 1);
  EXPECT_EQ(hours.ranges[0].from, 22 * 60);
  EXPECT_EQ(hours.ranges[0].to, 30 * 60);
}

TEST(WorkingTimeTest, AtMostTwentyRanges) {
  std::string text;
  for (int i = 0; i < WorkingTime::kMostRanges; ++i) {
    if (i > 0) text += ',';
    text += std::to_string(i) + ":00-" + std::to_string(i) + ":30";
  }
  WorkingTime::Hours hours;
  EXPECT_TRUE(WorkingTime::ParseHours(text, &hours));
  EXPECT_EQ(hours.count, WorkingTime::kMostRanges);
  EXPECT_EQ(WorkingTime::FormatHours(hours).size(), 20u * 12 - 1) << "fits a value of the file";
  EXPECT_FALSE(WorkingTime::ParseHours(text + ",23:00-23:30", &hours));
}

TEST(WorkingTimeTest, DaysFormatShortAndReadBack) {
  EXPECT_EQ(WorkingTime::FormatDays(kMonToFri), "Mon-Fri");
  EXPECT_EQ(WorkingTime::FormatDays(WorkingTime::kEveryDay), "Mon-Sun");
  EXPECT_EQ(WorkingTime::FormatDays(kSat | kSun), "Sat,Sun");
  EXPECT_EQ(WorkingTime::FormatDays(kMon | kWed | kFri), "Mon,Wed,Fri");
  EXPECT_EQ(WorkingTime::FormatDays(kMon | kFri | kSat | kSun), "Mon,Fri-Sun");
  for (unsigned days = 1; days <= WorkingTime::kEveryDay; ++days) {
    unsigned read = 0;
    std::string text = WorkingTime::FormatDays(days);
    EXPECT_TRUE(WorkingTime::ParseDays(text, &read)) << text;
    EXPECT_EQ(read, days) << text;
  }
}

TEST(WorkingTimeTest, AnUnreadableValueLeavesItsDefaultAndSaysSo) {
  WorkingTime::Reading reading = WorkingTime::Read("Mon-Fri,", "09:00-17:00");
  EXPECT_TRUE(reading.daysRefused);
  EXPECT_FALSE(reading.hoursRefused);
  EXPECT_EQ(reading.rules.days, WorkingTime::kEveryDay);
  EXPECT_EQ(WorkingTime::FormatHours(reading.rules.hours), "09:00-17:00");

  reading = WorkingTime::Read("Mon-Fri", "09:00-17:00,18:00");
  EXPECT_FALSE(reading.daysRefused);
  EXPECT_TRUE(reading.hoursRefused);
  EXPECT_EQ(reading.rules.days, kMonToFri);
  EXPECT_EQ(WorkingTime::FormatHours(reading.rules.hours), "00:00-24:00") << "no part of it is used";

  reading = WorkingTime::Read(nullptr, nullptr);
  EXPECT_FALSE(reading.daysRefused || reading.hoursRefused);
  EXPECT_EQ(reading.rules.days, WorkingTime::kEveryDay);
}

// ------------------------------------------------------------ moments

struct InsideCase {
  const char* zone;
  const char* days;
  const char* hours;
  Timestamp at;
  bool inside;
  const char* what;
};

// 12 January 2026 is a Monday; Berlin is UTC+1 then.
TEST(WorkingTimeTest, InsideFollowsDaysHoursAndTheSummerTimeChanges) {
  const InsideCase cases[] = {
      {kBerlin, "Mon-Fri", "08:00-12:00,13:00-18:00", UtcSeconds(2026, 1, 12, 6, 59, 59), false, "Mon 07:59:59"},
      {kBerlin, "Mon-Fri", "08:00-12:00,13:00-18:00", UtcSeconds(2026, 1, 12, 7, 0, 0), true, "Mon 08:00"},
      {kBerlin, "Mon-Fri", "08:00-12:00,13:00-18:00", UtcSeconds(2026, 1, 12, 11, 0, 0), false, "Mon 12:00"},
      {kBerlin, "Mon-Fri", "08:00-12:00,13:00-18:00", UtcSeconds(2026, 1, 12, 12, 0, 0), true, "Mon 13:00"},
      {kBerlin, "Mon-Fri", "08:00-12:00,13:00-18:00", UtcSeconds(2026, 1, 12, 16, 59, 59), true, "Mon 17:59:59"},
      {kBerlin, "Mon-Fri", "08:00-12:00,13:00-18:00", UtcSeconds(2026, 1, 12, 17, 0, 0), false, "Mon 18:00"},
      {kBerlin, "Mon-Fri", "08:00-12:00,13:00-18:00", UtcSeconds(2026, 1, 17, 9, 0, 0), false, "Sat 10:00"},
      {kBerlin, "", "", UtcSeconds(2026, 1, 17, 9, 0, 0), true, "default: Sat 10:00"},
      // A range past midnight belongs to the day it starts on.
      {kBerlin, "Mon-Fri", "22:00-06:00", UtcSeconds(2026, 1, 16, 22, 0, 0), true, "Fri 23:00"},
      {kBerlin, "Mon-Fri", "22:00-06:00", UtcSeconds(2026, 1, 17, 2, 0, 0), true, "Sat 03:00, Friday's"},
      {kBerlin, "Mon-Fri", "22:00-06:00", UtcSeconds(2026, 1, 17, 5, 0, 0), false, "Sat 06:00"},
      {kBerlin, "Mon-Fri", "22:00-06:00", UtcSeconds(2026, 1, 17, 22, 0, 0), false, "Sat 23:00"},
      {kBerlin, "Mon-Fri", "22:00-06:00", UtcSeconds(2026, 1, 12, 2, 0, 0), false, "Mon 03:00, Sunday's"},
      {kBerlin, "Mon-Fri", "22:00-06:00", UtcSeconds(2026, 1, 13, 4, 59, 59), true, "Tue 05:59:59"},
      // Spring, 29 March: 02:00 CET is 03:00 CEST. A range starting in the
      // skipped hour begins at the change, not half an hour after it.
      {kBerlin, "", "02:30-05:00", UtcSeconds(2026, 3, 29, 0, 59, 59), false, "01:59:59 CET"},
      {kBerlin, "", "02:30-05:00", UtcSeconds(2026, 3, 29, 1, 0, 0), true, "03:00 CEST"},
      {kBerlin, "", "02:30-05:00", UtcSeconds(2026, 3, 29, 2, 59, 59), true, "04:59:59 CEST"},
      {kBerlin, "", "02:30-05:00", UtcSeconds(2026, 3, 29, 3, 0, 0), false, "05:00 CEST"},
      {kBerlin, "", "02:00-03:00", UtcSeconds(2026, 3, 29, 1, 0, 0), false, "a range wholly skipped"},
      {kBerlin, "", "02:00-03:00", UtcSeconds(2026, 3, 29, 0, 59, 59), false, "a range wholly skipped"},
      {kBerlin, "", "02:00-03:00", UtcSeconds(2026, 3, 28, 1, 30, 0), true, "the day before: 02:30 CET"},
      // Autumn, 25 October: 03:00 CEST is 02:00 CET; 02:00-03:00 comes twice.
      // A time in it is its first reading: a range ends once, not twice.
      {kBerlin, "", "00:00-02:30", UtcSeconds(2026, 10, 25, 0, 29, 59), true, "02:29:59 CEST"},
      {kBerlin, "", "00:00-02:30", UtcSeconds(2026, 10, 25, 0, 30, 0), false, "02:30 CEST"},
      {kBerlin, "", "00:00-02:30", UtcSeconds(2026, 10, 25, 1, 15, 0), false, "02:15 CET, the second time"},
      {kBerlin, "", "02:30-08:00", UtcSeconds(2026, 10, 25, 0, 30, 0), true, "02:30 CEST"},
      {kBerlin, "", "02:30-08:00", UtcSeconds(2026, 10, 25, 1, 15, 0), true, "02:15 CET"},
      {kBerlin, "", "02:30-08:00", UtcSeconds(2026, 10, 25, 6, 59, 59), true, "07:59:59 CET"},
      {kBerlin, "", "02:30-08:00", UtcSeconds(2026, 10, 25, 7, 0, 0), false, "08:00 CET"},
      // The south: summer across the new year.
      {kSydney, "Mon-Fri", "09:00-17:00", UtcSeconds(2026, 1, 11, 22, 0, 0), true, "Mon 12 Jan 09:00 AEDT"},
      {kSydney, "Mon-Fri", "09:00-17:00", UtcSeconds(2026, 1, 11, 21, 59, 59), false, "08:59:59 AEDT"},
      {kSydney, "", "02:30-08:00", UtcSeconds(2026, 4, 4, 15, 30, 0), true, "5 Apr 02:30 AEDT"},
      {kSydney, "", "02:30-08:00", UtcSeconds(2026, 4, 4, 16, 15, 0), true, "02:15 AEST, repeated"},
      {kSydney, "", "02:30-08:00", UtcSeconds(2026, 4, 4, 21, 59, 59), true, "07:59:59 AEST"},
      {kSydney, "", "02:30-08:00", UtcSeconds(2026, 4, 4, 22, 0, 0), false, "08:00 AEST"},
      // The night into 4 October is an hour short: 22:00 AEST to 06:00 AEDT.
      {kSydney, "Sat", "22:00-06:00", UtcSeconds(2026, 10, 3, 12, 0, 0), true, "Sat 22:00 AEST"},
      {kSydney, "Sat", "22:00-06:00", UtcSeconds(2026, 10, 3, 18, 59, 59), true, "Sun 05:59:59 AEDT"},
      {kSydney, "Sat", "22:00-06:00", UtcSeconds(2026, 10, 3, 19, 0, 0), false, "Sun 06:00 AEDT"},
  };
  for (const InsideCase& c : cases) {
    RuleClock zone(c.zone);
    EXPECT_EQ(WorkingTime::Inside(Rules(c.days, c.hours), zone.clock(), c.at), c.inside)
        << c.zone << " " << c.days << " " << c.hours << ": " << c.what;
  }
}

struct MomentCase {
  const char* zone;
  const char* days;
  const char* hours;
  Timestamp at;
  Timestamp expected;
  const char* what;
};

void CheckMoments(const MomentCase* cases, std::size_t count,
                  Timestamp (*find)(const WorkingTime::Rules&, TimeZone::LocalClock&, Timestamp)) {
  for (std::size_t i = 0; i < count; ++i) {
    const MomentCase& c = cases[i];
    RuleClock zone(c.zone);
    Timestamp found = find(Rules(c.days, c.hours), zone.clock(), c.at);
    EXPECT_EQ(found, c.expected) << c.days << " " << c.hours << ": " << c.what << ": got " << Utc(found)
                                 << ", expected " << Utc(c.expected);
  }
}

TEST(WorkingTimeTest, TheStretchStartsWhereTheWorkingTimeBegan) {
  const MomentCase cases[] = {
      {kBerlin, "Mon-Fri", "08:00-12:00,13:00-18:00", UtcSeconds(2026, 1, 12, 9, 0, 0),
       UtcSeconds(2026, 1, 12, 7, 0, 0), "Mon 10:00: since 08:00"},
      {kBerlin, "Mon-Fri", "08:00-12:00,13:00-18:00", UtcSeconds(2026, 1, 12, 11, 30, 0), kOutside,
       "Mon 12:30: the lunch break"},
      {kBerlin, "Mon-Fri", "08:00-12:00,13:00-18:00", UtcSeconds(2026, 1, 12, 13, 0, 0),
       UtcSeconds(2026, 1, 12, 12, 0, 0), "Mon 14:00: since 13:00"},
      {kBerlin, "Mon-Fri", "08:00-12:00,12:00-18:00", UtcSeconds(2026, 1, 12, 13, 0, 0),
       UtcSeconds(2026, 1, 12, 7, 0, 0), "ranges that touch are one stretch"},
      {kBerlin, "Mon-Fri", "08:00-18:00,09:00-10:00", UtcSeconds(2026, 1, 12, 9, 30, 0),
       UtcSeconds(2026, 1, 12, 7, 0, 0), "a range inside another"},
      {kBerlin, "Mon-Fri", "", UtcSeconds(2026, 1, 14, 9, 0, 0), UtcSeconds(2026, 1, 11, 23, 0, 0),
       "all day: Wed 10:00 since Mon 00:00"},
      {kBerlin, "Mon-Fri", "", UtcSeconds(2026, 1, 17, 9, 0, 0), kOutside, "all day: Sat"},
      {kBerlin, "Mon-Sat", "", UtcSeconds(2026, 1, 17, 22, 0, 0), UtcSeconds(2026, 1, 11, 23, 0, 0),
       "Sat 23:00: since Monday, six days back"},
      {kBerlin, "", "", UtcSeconds(2026, 1, 14, 9, 0, 0), kAlways, "every hour"},
      {kBerlin, "", "00:00-12:00,12:00-24:00", UtcSeconds(2026, 1, 14, 9, 0, 0), kAlways, "every hour, in two"},
      {kBerlin, "", "06:00-05:59", UtcSeconds(2026, 1, 14, 9, 0, 0), UtcSeconds(2026, 1, 14, 5, 0, 0),
       "a minute's gap each day"},
      {kBerlin, "", "22:00-06:00", UtcSeconds(2026, 1, 14, 2, 0, 0), UtcSeconds(2026, 1, 13, 21, 0, 0),
       "Wed 03:00: since Tue 22:00"},
      {kBerlin, "Mon-Fri", "22:00-06:00", UtcSeconds(2026, 1, 17, 2, 0, 0), UtcSeconds(2026, 1, 16, 21, 0, 0),
       "Sat 03:00: since Fri 22:00"},
      // A range starting in the skipped hour starts at the change.
      {kBerlin, "", "02:30-05:00", UtcSeconds(2026, 3, 29, 2, 0, 0), UtcSeconds(2026, 3, 29, 1, 0, 0),
       "29 Mar 04:00 CEST: since 03:00 CEST"},
      // Sundays only: the 23-hour day of spring.
      {kBerlin, "Sun", "", UtcSeconds(2026, 3, 29, 21, 59, 59), UtcSeconds(2026, 3, 28, 23, 0, 0),
       "29 Mar 23:59:59 CEST: since 00:00 CET"},
      {kBerlin, "Sun", "", UtcSeconds(2026, 3, 29, 22, 0, 0), kOutside, "30 Mar 00:00 CEST"},
      // ... and the 25-hour day of autumn.
      {kBerlin, "Sun", "", UtcSeconds(2026, 10, 25, 22, 59, 59), UtcSeconds(2026, 10, 24, 22, 0, 0),
       "25 Oct 23:59:59 CET: since 00:00 CEST"},
      {kBerlin, "Sun", "", UtcSeconds(2026, 10, 25, 23, 0, 0), kOutside, "26 Oct 00:00 CET"},
      {kSydney, "Mon-Fri", "09:00-17:00", UtcSeconds(2026, 1, 12, 2, 0, 0), UtcSeconds(2026, 1, 11, 22, 0, 0),
       "Mon 13:00 AEDT: since 09:00"},
  };
  CheckMoments(cases, sizeof cases / sizeof cases[0], WorkingTime::StretchStart);
}

TEST(WorkingTimeTest, TheNextStartIsTheNextBeginningOfAStretch) {
  const MomentCase cases[] = {
      {kBerlin, "Mon-Fri", "08:00-12:00,13:00-18:00", UtcSeconds(2026, 1, 12, 9, 0, 0),
       UtcSeconds(2026, 1, 12, 12, 0, 0), "Mon 10:00: 13:00"},
      {kBerlin, "Mon-Fri", "08:00-12:00,13:00-18:00", UtcSeconds(2026, 1, 12, 6, 0, 0),
       UtcSeconds(2026, 1, 12, 7, 0, 0), "Mon 07:00: 08:00"},
      {kBerlin, "Mon-Fri", "08:00-12:00,13:00-18:00", UtcSeconds(2026, 1, 12, 7, 0, 0),
       UtcSeconds(2026, 1, 12, 12, 0, 0), "Mon 08:00 itself: the one after"},
      {kBerlin, "Mon-Fri", "08:00-12:00,13:00-18:00", UtcSeconds(2026, 1, 16, 18, 0, 0),
       UtcSeconds(2026, 1, 19, 7, 0, 0), "Fri 19:00: over the weekend to Mon 08:00"},
      {kBerlin, "Mon-Fri", "08:00-12:00,12:00-18:00", UtcSeconds(2026, 1, 12, 9, 0, 0),
       UtcSeconds(2026, 1, 13, 7, 0, 0), "12:00 continues the stretch: Tue 08:00"},
      {kBerlin, "Mon-Fri", "08:00-18:00", UtcSeconds(2026, 3, 27, 18, 0, 0), UtcSeconds(2026, 3, 30, 6, 0, 0),
       "Fri 27 Mar 19:00 CET: Mon 08:00 CEST"},
      {kBerlin, "Mon-Sat", "", UtcSeconds(2026, 1, 11, 23, 1, 0), UtcSeconds(2026, 1, 18, 23, 0, 0),
       "Mon 00:01: a week later"},
      {kBerlin, "", "", UtcSeconds(2026, 1, 14, 9, 0, 0), kNever, "every hour"},
      {kBerlin, "", "22:00-06:00,06:00-22:00", UtcSeconds(2026, 1, 14, 9, 0, 0), kNever, "every hour, in two"},
      {kBerlin, "", "02:30-05:00", UtcSeconds(2026, 3, 28, 12, 0, 0), UtcSeconds(2026, 3, 29, 1, 0, 0),
       "into the skipped hour: the change"},
      {kSydney, "Mon-Fri", "09:00-17:00", UtcSeconds(2026, 4, 3, 7, 0, 0), UtcSeconds(2026, 4, 5, 23, 0, 0),
       "Fri 3 Apr 18:00 AEDT: Mon 6 Apr 09:00 AEST"},
  };
  CheckMoments(cases, sizeof cases / sizeof cases[0], WorkingTime::NextStart);
}

// Where the paused time outside the working hours begins.
TEST(WorkingTimeTest, TheLastEndIsWhereTheWorkingTimeLastStopped) {
  const MomentCase cases[] = {
      {kBerlin, "Mon-Fri", "08:00-12:00,13:00-18:00", UtcSeconds(2026, 1, 12, 17, 1, 0),
       UtcSeconds(2026, 1, 12, 17, 0, 0), "Mon 18:01: 18:00"},
      {kBerlin, "Mon-Fri", "08:00-12:00,13:00-18:00", UtcSeconds(2026, 1, 12, 11, 30, 0),
       UtcSeconds(2026, 1, 12, 11, 0, 0), "Mon 12:30: the lunch break began at 12:00"},
      {kBerlin, "Mon-Fri", "08:00-12:00,13:00-18:00", UtcSeconds(2026, 1, 12, 17, 0, 0),
       UtcSeconds(2026, 1, 12, 17, 0, 0), "at the end itself"},
      {kBerlin, "Mon-Fri", "08:00-12:00,13:00-18:00", UtcSeconds(2026, 1, 12, 13, 0, 0),
       UtcSeconds(2026, 1, 12, 11, 0, 0), "inside: the end before this stretch"},
      {kBerlin, "Mon-Fri", "08:00-18:00", UtcSeconds(2026, 1, 18, 10, 0, 0),
       UtcSeconds(2026, 1, 16, 17, 0, 0), "Sun 11:00: Fri 18:00"},
      {kBerlin, "Mon-Fri", "22:00-06:00", UtcSeconds(2026, 1, 17, 12, 0, 0),
       UtcSeconds(2026, 1, 17, 5, 0, 0), "Sat 13:00: Friday's night ended Sat 06:00"},
      {kBerlin, "", "", UtcSeconds(2026, 1, 14, 9, 0, 0), WorkingTime::kNoEnd, "every hour"},
      // Ends in the summer-time changes: 02:30 is skipped in spring, so
      // the range ends at the change; in autumn the first 02:30 counts.
      {kBerlin, "", "00:00-02:30", UtcSeconds(2026, 3, 29, 3, 0, 0), UtcSeconds(2026, 3, 29, 1, 0, 0),
       "29 Mar 05:00 CEST: at 03:00 CEST"},
      {kBerlin, "", "00:00-02:30", UtcSeconds(2026, 10, 25, 3, 0, 0), UtcSeconds(2026, 10, 25, 0, 30, 0),
       "25 Oct 04:00 CET: at 02:30 CEST"},
  };
  CheckMoments(cases, sizeof cases / sizeof cases[0], WorkingTime::LastEnd);
}

TEST(WorkingTimeTest, TomorrowIsTheNextWorkingDaysFirstHour) {
  const MomentCase cases[] = {
      {kBerlin, "", "", UtcSeconds(2026, 1, 14, 9, 0, 0), UtcSeconds(2026, 1, 14, 23, 0, 0),
       "every hour: the next midnight"},
      {kBerlin, "", "", UtcSeconds(2026, 3, 28, 11, 0, 0), UtcSeconds(2026, 3, 28, 23, 0, 0),
       "Sat 28 Mar: 00:00 CET"},
      {kBerlin, "", "", UtcSeconds(2026, 3, 29, 10, 0, 0), UtcSeconds(2026, 3, 29, 22, 0, 0),
       "Sun 29 Mar: 00:00 CEST, 23 hours after the last"},
      {kBerlin, "Mon-Fri", "08:00-18:00", UtcSeconds(2026, 1, 13, 9, 0, 0), UtcSeconds(2026, 1, 14, 7, 0, 0),
       "Tue 10:00: Wed 08:00"},
      {kBerlin, "Mon-Fri", "08:00-18:00", UtcSeconds(2026, 1, 13, 6, 0, 0), UtcSeconds(2026, 1, 14, 7, 0, 0),
       "Tue 07:00, before the day's hours: still Wed 08:00"},
      {kBerlin, "Mon-Fri", "08:00-18:00", UtcSeconds(2026, 1, 16, 9, 0, 0), UtcSeconds(2026, 1, 19, 7, 0, 0),
       "Fri 10:00: Mon 08:00"},
      {kBerlin, "Mon-Fri", "", UtcSeconds(2026, 1, 16, 14, 0, 0), UtcSeconds(2026, 1, 18, 23, 0, 0),
       "all day, Fri 15:00: Mon 00:00"},
      {kBerlin, "Mon-Fri", "", UtcSeconds(2026, 1, 13, 9, 0, 0), UtcSeconds(2026, 1, 13, 23, 0, 0),
       "all day, Tue 10:00: Wed 00:00"},
      {kBerlin, "", "22:00-06:00", UtcSeconds(2026, 1, 14, 2, 0, 0), UtcSeconds(2026, 1, 14, 21, 0, 0),
       "Wed 03:00 in Tuesday's night: Wed 22:00"},
      {kBerlin, "", "22:00-06:00", UtcSeconds(2026, 1, 13, 22, 0, 0), UtcSeconds(2026, 1, 14, 21, 0, 0),
       "Tue 23:00: Wed 22:00"},
      {kBerlin, "", "22:00-06:00", UtcSeconds(2026, 1, 14, 6, 0, 0), UtcSeconds(2026, 1, 15, 21, 0, 0),
       "Wed 07:00, after the night: Thu 22:00"},
      {kSydney, "", "", UtcSeconds(2026, 4, 4, 1, 0, 0), UtcSeconds(2026, 4, 4, 13, 0, 0),
       "Sat 4 Apr 12:00 AEDT: 00:00 AEDT"},
      {kSydney, "", "", UtcSeconds(2026, 4, 5, 1, 0, 0), UtcSeconds(2026, 4, 5, 14, 0, 0),
       "Sun 5 Apr 11:00 AEST: 00:00 AEST, 25 hours after the last"},
  };
  CheckMoments(cases, sizeof cases / sizeof cases[0], WorkingTime::NextDayStart);
}

}  // namespace
