// WorkingTime: the days and hours on which VEK asks by itself, read from
// two values of section "VEK", and the questions the scheduler and the
// pause put to them. Local time comes from a LocalClock, so the answers
// hold across the summer-time changes.
//
//   WorkDays=Mon-Fri            days: names and ranges of names, by commas
//   WorkDays=Mon-Wed,Fri
//   WorkHours=08:00-12:00,13:00-18:00
//   WorkHours=22:00-06:00       past midnight: belongs to the day it starts on
//
// Days: English or German day names, whole or cut short to at least two
// letters where the beginning names one day only ("Mon", "Tue", "Tues",
// "Thursday", "Mo", "Di", "Mittwoch", "Do.", "Sonnabend"); "So" is Sunday.
// Case does not matter, one trailing '.' is allowed. A range runs forward
// through the week: "Fri-Mon" is Friday to Monday.
// Hours: ranges "H[H][:MM]-H[H][:MM]", ':' or '.' between hours and
// minutes; "24:00" only as an end; an end before the start runs past
// midnight; a range of no length ("08:00-08:00") is refused, since it could
// mean nothing or the whole day. Ranges may overlap: their union counts.
// Blanks around every part are allowed; no empty parts.
// Missing, empty or blank: every day, all day. A value that cannot be read
// is left as it is, the default is used and Read says so; no part of it is
// ever used.
//
// A working stretch is a span of working time without a gap, however many
// ranges and days it joins. A range covers the moments from the first one
// whose local time reaches its start to the first one whose local time
// reaches its end: a start in the hour a spring change skips begins at the
// change; in a repeated autumn hour a time is the first of its two readings.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "time_zone.h"
#include "types.h"

namespace WorkingTime {

constexpr const char* kWorkDays = "WorkDays";
constexpr const char* kWorkHours = "WorkHours";

// Bit (1 << weekday), weekday 0 = Sunday as in CivilTime.
constexpr unsigned kEveryDay = 0x7F;
constexpr int kMinutesPerDay = 24 * 60;
// Twenty ranges: their canonical text still fits in a value of "VEK".
constexpr int kMostRanges = 20;

// Minutes after the local midnight of the day it belongs to;
// 0 <= from < kMinutesPerDay, from < to < from + kMinutesPerDay, except for
// the whole day, 00:00-24:00 (0, kMinutesPerDay).
struct Range {
  int from;
  int to;
};

// Sorted by start (then end), no range twice.
struct Hours {
  int count = 1;
  Range ranges[kMostRanges] = {{0, kMinutesPerDay}};
};

inline bool operator==(const Hours& a, const Hours& b) {
  if (a.count != b.count) return false;
  for (int i = 0; i < a.count; ++i) {
    if (a.ranges[i].from != b.ranges[i].from || a.ranges[i].to != b.ranges[i].to) return false;
  }
  return true;
}

struct Rules {
  unsigned days = kEveryDay;
  Hours hours;
};

// False when `text` cannot be read; then `*days` / `*hours` is unchanged.
// Empty or blank text reads as the default.
bool ParseDays(std::string_view text, unsigned* days);
bool ParseHours(std::string_view text, Hours* hours);

// The canonical text, which reads back as the same value: "Mon-Fri",
// "Mon,Wed,Fri", "Sat,Sun", "Mon-Sun"; "08:00-12:00,22:00-06:00", "00:00-24:00".
std::string FormatDays(unsigned days);
std::string FormatHours(const Hours& hours);

struct Reading {
  Rules rules;
  bool daysRefused = false;   // WorkDays could not be read: every day is used
  bool hoursRefused = false;  // WorkHours could not be read: all day is used
};
// The rules from the two values as the settings file holds them.
Reading Read(const char* daysText, const char* hoursText);

// Whether `moment` lies inside working time.
bool Inside(const Rules& rules, TimeZone::LocalClock& clock, Timestamp moment);

// The first moment of the working stretch that holds `moment`: kOutside
// when `moment` is not working time; kAlways when working time has held for
// more than a week before it, which happens only when every hour of every
// day is working time (the default).
constexpr Timestamp kOutside = INT64_MAX;
constexpr Timestamp kAlways = INT64_MIN;
Timestamp StretchStart(const Rules& rules, TimeZone::LocalClock& clock, Timestamp moment);

// The first moment after `moment` at which a working stretch begins;
// kNever when there is none within two weeks, which again happens only when
// every hour is working time.
constexpr Timestamp kNever = INT64_MAX;
Timestamp NextStart(const Rules& rules, TimeZone::LocalClock& clock, Timestamp moment);

// The last moment at or before `moment` at which a working stretch ended;
// kNoEnd when none did within two weeks, which happens only when every hour
// is working time.
constexpr Timestamp kNoEnd = INT64_MIN;
Timestamp LastEnd(const Rules& rules, TimeZone::LocalClock& clock, Timestamp moment);

// "Tomorrow": the first start of a range on a working day after the day of
// `moment`, where the day of a moment inside working time is the latest day
// whose range holds it (at 03:00 in a night range begun at 22:00, the day
// before). With every hour working time this is the next local midnight.
Timestamp NextDayStart(const Rules& rules, TimeZone::LocalClock& clock, Timestamp moment);

}  // namespace WorkingTime
