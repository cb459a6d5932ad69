#include "time_zone.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <memory>
#include <string>

#include "civil_time.h"
#include "report_range.h"
#include "test_support.h"

using test_support::UtcSeconds;

namespace {

// Three kinds of rule: central Europe (changes at 01:00 UTC, last Sundays of
// March and October), the US (second Sunday of March, first of November, at
// 02:00 local) and south-east Australia (summer across the new year).
constexpr const char* kBerlinRule = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kNewYorkRule = "EST5EDT,M3.2.0,M11.1.0";
constexpr const char* kSydneyRule = "AEST-10AEDT,M10.1.0,M4.1.0/3";

struct ZoneCase {
  const char* rule;
  const char* name;  // the same zone by name, for the C library (Linux)
};
const ZoneCase kZones[] = {
    {kBerlinRule, "Europe/Berlin"},
    {kNewYorkRule, "America/New_York"},
    {kSydneyRule, "Australia/Sydney"},
};

std::unique_ptr<TimeZone::Zone> Zone(const std::string& name) {
  std::string error;
  std::unique_ptr<TimeZone::Zone> zone = TimeZone::MakeZone(name, &error);
  EXPECT_TRUE(zone) << error;
  return zone;
}

// The zone texts to run a table over: the rule everywhere, and on Linux
// also the zone's name through the system's database, which must agree.
std::vector<std::string> Spellings(const ZoneCase& z) {
#ifdef _WIN32
  return {z.rule};
#else
  return {z.rule, z.name};
#endif
}

struct OffsetCase {
  const char* rule;
  Timestamp utc;
  int offset;
};

TEST(TimeZoneTest, OffsetsChangeAtTheRulesMoments) {
  const OffsetCase cases[] = {
      // Berlin 2026: 29 March and 25 October, 01:00 UTC.
      {kBerlinRule, UtcSeconds(2026, 3, 29, 0, 59, 59), 3600},
      {kBerlinRule, UtcSeconds(2026, 3, 29, 1, 0, 0), 7200},
      {kBerlinRule, UtcSeconds(2026, 10, 25, 0, 59, 59), 7200},
      {kBerlinRule, UtcSeconds(2026, 10, 25, 1, 0, 0), 3600},
      {kBerlinRule, UtcSeconds(2026, 1, 15, 12, 0, 0), 3600},
      // New York 2026: 8 March 07:00 UTC, 1 November 06:00 UTC.
      {kNewYorkRule, UtcSeconds(2026, 3, 8, 6, 59, 59), -18000},
      {kNewYorkRule, UtcSeconds(2026, 3, 8, 7, 0, 0), -14400},
      {kNewYorkRule, UtcSeconds(2026, 11, 1, 5, 59, 59), -14400},
      {kNewYorkRule, UtcSeconds(2026, 11, 1, 6, 0, 0), -18000},
      // Sydney 2026: back on 5 April (03:00 AEDT), forward on 4 October (02:00 AEST).
      {kSydneyRule, UtcSeconds(2026, 4, 4, 15, 59, 59), 39600},
      {kSydneyRule, UtcSeconds(2026, 4, 4, 16, 0, 0), 36000},
      {kSydneyRule, UtcSeconds(2026, 10, 3, 15, 59, 59), 36000},
      {kSydneyRule, UtcSeconds(2026, 10, 3, 16, 0, 0), 39600},
      {kSydneyRule, UtcSeconds(2026, 1, 1, 0, 0, 0), 39600},  // summer at new year
  };
  for (const ZoneCase& z : kZones) {
    for (const std::string& spelling : Spellings(z)) {
      std::unique_ptr<TimeZone::Zone> zone = Zone(spelling);
      ASSERT_TRUE(zone);
      TimeZone::LocalClock clock(*zone);
      for (const OffsetCase& c : cases) {
        if (std::string(c.rule) != z.rule) continue;
        SCOPED_TRACE(spelling + " at " + std::to_string(c.utc));
        EXPECT_EQ(zone->OffsetAt(c.utc), c.offset);
        EXPECT_EQ(clock.OffsetAt(c.utc), c.offset);
      }
    }
  }
}

struct ReadingCase {
  const char* name;
  const char* rule;
  CivilTime::Moment local;
  Timestamp notBefore;
  Timestamp utc;
};

// Local stamps to real moments: a repeated autumn hour takes the reading
// that keeps the log in order; a time the spring change skips is read with
// the offset before the change.
TEST(TimeZoneTest, LocalTimesTakeTheReadingThatKeepsTheOrder) {
  const Timestamp kLongAgo = 0;
  const ReadingCase cases[] = {
      {"Berlin winter", kBerlinRule, {2026, 1, 15, 12, 0, 0}, kLongAgo, UtcSeconds(2026, 1, 15, 11, 0, 0)},
      {"Berlin summer", kBerlinRule, {2026, 7, 15, 12, 0, 0}, kLongAgo, UtcSeconds(2026, 7, 15, 10, 0, 0)},
      {"Berlin repeated hour, first", kBerlinRule, {2026, 10, 25, 2, 30, 0}, kLongAgo,
       UtcSeconds(2026, 10, 25, 0, 30, 0)},
      {"Berlin repeated hour, second after a later first", kBerlinRule, {2026, 10, 25, 2, 10, 0},
       UtcSeconds(2026, 10, 25, 0, 30, 0), UtcSeconds(2026, 10, 25, 1, 10, 0)},
      {"Berlin repeated hour, going back even so", kBerlinRule, {2026, 10, 25, 2, 10, 0},
       UtcSeconds(2026, 10, 25, 1, 30, 0), UtcSeconds(2026, 10, 25, 1, 10, 0)},
      {"Berlin skipped hour", kBerlinRule, {2026, 3, 29, 2, 30, 0}, kLongAgo, UtcSeconds(2026, 3, 29, 1, 30, 0)},
      {"Berlin just after the skip", kBerlinRule, {2026, 3, 29, 3, 0, 0}, kLongAgo, UtcSeconds(2026, 3, 29, 1, 0, 0)},
      {"New York repeated hour, first", kNewYorkRule, {2026, 11, 1, 1, 30, 0}, kLongAgo,
       UtcSeconds(2026, 11, 1, 5, 30, 0)},
      {"New York repeated hour, second", kNewYorkRule, {2026, 11, 1, 1, 15, 0}, UtcSeconds(2026, 11, 1, 5, 30, 0),
       UtcSeconds(2026, 11, 1, 6, 15, 0)},
      {"New York skipped hour", kNewYorkRule, {2026, 3, 8, 2, 30, 0}, kLongAgo, UtcSeconds(2026, 3, 8, 7, 30, 0)},
      {"Sydney repeated hour, second", kSydneyRule, {2026, 4, 5, 2, 15, 0}, UtcSeconds(2026, 4, 4, 15, 40, 0),
       UtcSeconds(2026, 4, 4, 16, 15, 0)},
      {"Sydney skipped hour", kSydneyRule, {2026, 10, 4, 2, 30, 0}, kLongAgo, UtcSeconds(2026, 10, 3, 16, 30, 0)},
  };
  for (const ZoneCase& z : kZones) {
    for (const std::string& spelling : Spellings(z)) {
      std::unique_ptr<TimeZone::Zone> zone = Zone(spelling);
      ASSERT_TRUE(zone);
      for (const ReadingCase& c : cases) {
        if (std::string(c.rule) != z.rule) continue;
        SCOPED_TRACE(spelling + ": " + c.name);
        // A fresh clock, and one that has just looked at another year, so
        // the cached offsets are tried both ways.
        TimeZone::LocalClock fresh(*zone);
        EXPECT_EQ(fresh.ToInstant(CivilTime::LocalSeconds(c.local), c.notBefore), c.utc);
        TimeZone::LocalClock used(*zone);
        used.ToInstant(CivilTime::LocalSeconds({2020, 6, 1, 0, 0, 0}), kLongAgo);
        EXPECT_EQ(used.ToInstant(CivilTime::LocalSeconds(c.local), c.notBefore), c.utc);
        // Clocks that last looked at moments in the week around: wherever
        // their cached span ends, even between the readings, the answer holds.
        for (Timestamp before = -7 * 86400; before <= 7 * 86400; before += 37 * 60) {
          TimeZone::LocalClock near(*zone);
          near.ToInstant(near.ToLocal(c.utc + before), kLongAgo);
          ASSERT_EQ(near.ToInstant(CivilTime::LocalSeconds(c.local), c.notBefore), c.utc) << "looked at " << before;
        }
      }
    }
  }
}

struct DayCase {
  const char* rule;
  CivilTime::Moment day;
  Timestamp hours;
};

TEST(TimeZoneTest, DaysOfTheChangesHave23Or25Hours) {
  const DayCase cases[] = {
      {kBerlinRule, {2026, 3, 29, 0, 0, 0}, 23}, {kBerlinRule, {2026, 10, 25, 0, 0, 0}, 25},
      {kBerlinRule, {2026, 10, 26, 0, 0, 0}, 24}, {kNewYorkRule, {2026, 3, 8, 0, 0, 0}, 23},
      {kNewYorkRule, {2026, 11, 1, 0, 0, 0}, 25}, {kSydneyRule, {2026, 10, 4, 0, 0, 0}, 23},
      {kSydneyRule, {2026, 4, 5, 0, 0, 0}, 25},
  };
  for (const DayCase& c : cases) {
    std::unique_ptr<TimeZone::Zone> zone = Zone(c.rule);
    TimeZone::LocalClock clock(*zone);
    std::int64_t days = CivilTime::DaysFromDate(c.day.year, c.day.month, c.day.day);
    SCOPED_TRACE(std::string(c.rule) + " day " + std::to_string(days));
    EXPECT_EQ(ReportRange::DayStart(clock, days + 1) - ReportRange::DayStart(clock, days), c.hours * 3600);
  }
}

struct DayStartCase {
  const char* rule;
  CivilTime::Moment day;  // the date, and the hour it starts at
  CivilTime::Moment utc;  // its first moment
};

// A day starting at another hour than midnight: in a spring gap at the
// change, in a repeated autumn hour at its first reading; and every moment
// belongs to the day whose first moment it has reached.
TEST(TimeZoneTest, DaysStartAtTheirHourAcrossTheChanges) {
  const DayStartCase cases[] = {
      {kBerlinRule, {2026, 3, 29, 2, 30, 0}, {2026, 3, 29, 1, 0, 0}},
      {kBerlinRule, {2026, 3, 29, 4, 0, 0}, {2026, 3, 29, 2, 0, 0}},
      {kBerlinRule, {2026, 3, 28, 2, 30, 0}, {2026, 3, 28, 1, 30, 0}},
      {kBerlinRule, {2026, 10, 25, 2, 30, 0}, {2026, 10, 25, 0, 30, 0}},
      {kBerlinRule, {2026, 10, 25, 3, 0, 0}, {2026, 10, 25, 2, 0, 0}},
      {kNewYorkRule, {2026, 3, 8, 2, 15, 0}, {2026, 3, 8, 7, 0, 0}},
      {kSydneyRule, {2026, 10, 4, 2, 30, 0}, {2026, 10, 3, 16, 0, 0}},
      {kSydneyRule, {2026, 4, 5, 2, 30, 0}, {2026, 4, 4, 15, 30, 0}},
  };
  for (const DayStartCase& c : cases) {
    std::unique_ptr<TimeZone::Zone> zone = Zone(c.rule);
    TimeZone::LocalClock clock(*zone);
    std::int64_t days = CivilTime::DaysFromDate(c.day.year, c.day.month, c.day.day);
    Timestamp startsAt = c.day.hour * 3600 + c.day.minute * 60;
    Timestamp expected = CivilTime::DaysFromDate(c.utc.year, c.utc.month, c.utc.day) * CivilTime::kDay +
                         c.utc.hour * 3600 + c.utc.minute * 60;
    SCOPED_TRACE(std::string(c.rule) + " day " + std::to_string(days) + " from " + std::to_string(startsAt));
    Timestamp start = ReportRange::DayStart(clock, days, startsAt);
    EXPECT_EQ(start, expected);
    EXPECT_EQ(ReportRange::DayOf(clock, start, startsAt), days);
    EXPECT_EQ(ReportRange::DayOf(clock, start - 1, startsAt), days - 1);
    Timestamp next = ReportRange::DayStart(clock, days + 1, startsAt);
    EXPECT_EQ(ReportRange::DayOf(clock, next - 1, startsAt), days);
    // Every hour of the day is the day's, also in a skipped or repeated hour.
    for (Timestamp t = start; t < next; t += 600) EXPECT_EQ(ReportRange::DayOf(clock, t, startsAt), days) << t;
  }
}

struct RuleCase {
  const char* text;
  bool valid;
  int standardOffset;
  int daylightOffset;
};

TEST(TimeZoneTest, RulesParseAsPosixWritesThem) {
  const RuleCase cases[] = {
      {"CET-1CEST,M3.5.0,M10.5.0/3", true, 3600, 7200},
      {"EST5EDT", true, -18000, -14400},  // the US dates by default
      {"UTC0", true, 0, 0},
      {"<+0330>-3:30", true, 12600, 0},
      {"IST-5:30", true, 19800, 0},
      {"NZST-12NZDT,M9.5.0,M4.1.0/3", true, 43200, 46800},
      {"XXX3YYY2,J60/2,300/-1", true, -10800, -7200},
      {"Europe/Berlin", false, 0, 0},
      {"CET", false, 0, 0},
      {"CET-1CEST,M3.5.0", false, 0, 0},
      {"CET-1CEST,M13.5.0,M10.5.0", false, 0, 0},
      {"CET-1CEST,M3.6.0,M10.5.0", false, 0, 0},
      {"CET-1 junk", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.text);
    TimeZone::Rule rule;
    ASSERT_EQ(TimeZone::ParseRule(c.text, &rule), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(rule.standardOffset, c.standardOffset);
    if (!rule.daylightName.empty()) {
      EXPECT_EQ(rule.daylightOffset, c.daylightOffset);
    }
  }
}

TEST(TimeZoneTest, UnknownZoneIsAnError) {
  std::string error;
  EXPECT_FALSE(TimeZone::MakeZone("Europe/Atlantis", &error));
  EXPECT_NE(error.find("Europe/Atlantis"), std::string::npos) << error;
}

// TZ misspelt: the C library would read it as UTC without a word, Windows'
// runtime as it likes. Refused as --tz is (Linux), or the zone used named.
TEST(TimeZoneTest, UnknownZoneInTzIsNotTakenSilently) {
  const char* was = std::getenv("TZ");
  std::string saved = was != nullptr ? was : "";
  std::string error, notice;
#ifdef _WIN32
  _putenv("TZ=Europe/Berln");
  std::unique_ptr<TimeZone::Zone> zone = TimeZone::MakeZone("", &error, &notice);
  EXPECT_TRUE(zone) << error;
  EXPECT_NE(notice.find("TZ 'Europe/Berln'"), std::string::npos) << notice;
  EXPECT_NE(notice.find("the Windows time-zone setting is used"), std::string::npos) << notice;
  _putenv(("TZ=" + saved).c_str());
#else
  setenv("TZ", "Europe/Berln", 1);
  EXPECT_FALSE(TimeZone::MakeZone("", &error, &notice));
  EXPECT_NE(error.find("unknown time zone 'Europe/Berln' in TZ"), std::string::npos) << error;
  setenv("TZ", "Europe/Berlin", 1);
  EXPECT_TRUE(TimeZone::MakeZone("", &error, &notice)) << error;
  EXPECT_EQ(notice, "");
  // Set and empty, the C library takes UTC, and so does the header.
  setenv("TZ", "", 1);
  std::unique_ptr<TimeZone::Zone> empty = TimeZone::MakeZone("", &error, &notice);
  EXPECT_TRUE(empty) << error;
  if (empty) {
    EXPECT_EQ(empty->Describe(), "UTC (UTC+00:00)");
  }
  if (was != nullptr) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
#endif
}

}  // namespace
