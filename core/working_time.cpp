#include "working_time.h"

#include <algorithm>
#include <vector>

#include "civil_time.h"
#include "setting_words.h"

namespace WorkingTime {
namespace {

using CivilTime::kDay;
using SettingWords::Parts;
using SettingWords::Trim;

// ------------------------------------------------------------ days

struct DayName {
  const char* name;
  int weekday;
};
// Whole names; a beginning of two letters or more stands for them.
const DayName kDayNames[] = {
    {"sunday", 0},  {"monday", 1},  {"tuesday", 2},  {"wednesday", 3}, {"thursday", 4},
    {"friday", 5},  {"saturday", 6}, {"sonntag", 0},  {"montag", 1},    {"dienstag", 2},
    {"mittwoch", 3}, {"donnerstag", 4}, {"freitag", 5}, {"samstag", 6},   {"sonnabend", 6},
};

// The weekday a word names, -1 when it names none or the beginning of two
// days' names ("Son": Sonntag or Sonnabend).
int WeekdayOf(std::string_view word) {
  if (!word.empty() && word.back() == '.') word.remove_suffix(1);
  if (word.size() < 2) return -1;
  // The usual German short form, though Sonnabend begins so as well.
  if (SettingWords::Same(word, "so")) return 0;
  int found = -1;
  for (const DayName& day : kDayNames) {
    if (!SettingWords::BeginsWith(day.name, word)) continue;
    if (found >= 0 && found != day.weekday) return -1;
    found = day.weekday;
  }
  return found;
}

// ------------------------------------------------------------ hours

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "H", "HH", "H:MM", "HH.MM": minutes after midnight, at most 24:00.
bool ReadTime(std::string_view text, int* minutes) {
  std::size_t at = 0;
  int hours = 0;
  while (at < text.size() && at < 2 && IsDigit(text[at])) hours = hours * 10 + (text[at++] - '0');
  if (at == 0) return false;
  int rest = 0;
  if (at < text.size() && (text[at] == ':' || text[at] == '.')) {
    if (text.size() != at + 3 || !IsDigit(text[at + 1]) || !IsDigit(text[at + 2])) return false;
    rest = (text[at + 1] - '0') * 10 + (text[at + 2] - '0');
    at += 3;
  }
  if (at != text.size() || rest > 59 || hours > 24 || (hours == 24 && rest != 0)) return false;
  *minutes = hours * 60 + rest;
  return true;
}

bool ReadRange(std::string_view text, Range* range) {
  std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) return false;
  int from, to;
  if (!ReadTime(Trim(text.substr(0, dash)), &from) || !ReadTime(Trim(text.substr(dash + 1)), &to)) {
    return false;
  }
  if (from == kMinutesPerDay || from == to) return false;
  if (to < from) to += kMinutesPerDay;  // past midnight
  *range = {from, to};
  return true;
}

void AppendTwoDigits(std::string& text, int value) {
  text += static_cast<char>('0' + value / 10);
  text += static_cast<char>('0' + value % 10);
}

void AppendTime(std::string& text, int minutes) {
  if (minutes > kMinutesPerDay) minutes -= kMinutesPerDay;
  AppendTwoDigits(text, minutes / 60);
  text += ':';
  AppendTwoDigits(text, minutes % 60);
}

// ------------------------------------------------------------ moments

std::int64_t DayOf(TimeZone::LocalClock& clock, Timestamp moment) {
  return CivilTime::FloorDiv(clock.ToLocal(moment), kDay);
}

struct Span {
  Timestamp from;
  Timestamp to;
  std::int64_t day;  // local day the range belongs to
};

// The working ranges of local days first..last as real time, by start. A
// range wholly inside a skipped hour is no time at all and left out.
std::vector<Span> Spans(const Rules& rules, TimeZone::LocalClock& clock, std::int64_t first,
                        std::int64_t last) {
  std::vector<Span> spans;
  for (std::int64_t day = first; day <= last; ++day) {
    if ((rules.days & (1u << CivilTime::WeekdayOfDays(day))) == 0) continue;
    for (int i = 0; i < rules.hours.count; ++i) {
      const Range& r = rules.hours.ranges[i];
      Span span{clock.FirstReaching(day * kDay + r.from * 60),
                clock.FirstReaching(day * kDay + r.to * 60), day};
      if (span.from < span.to) spans.push_back(span);
    }
  }
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
  return spans;
}

// A stretch lasts at most a week when not every hour is working time (some
// day is off, and a range reaches less than a day past its own), and the
// next start may lie two weeks ahead (the one working day of a week holding
// only hours the spring change skips): looking this far back and ahead
// finds every start that matters.
constexpr std::int64_t kLookDays = 16;

}  // namespace

bool ParseDays(std::string_view text, unsigned* days) {
  if (Trim(text).empty()) {
    *days = kEveryDay;
    return true;
  }
  unsigned found = 0;
  Parts items(text, ',');
  std::string_view item;
  while (items.Next(&item)) {
    std::size_t dash = item.find('-');
    int first = WeekdayOf(Trim(item.substr(0, dash)));
    int last = dash == std::string_view::npos ? first : WeekdayOf(Trim(item.substr(dash + 1)));
    if (first < 0 || last < 0) return false;
    for (int day = first;; day = (day + 1) % 7) {  // forward through the week
      found |= 1u << day;
      if (day == last) break;
    }
  }
  *days = found;
  return true;
}

bool ParseHours(std::string_view text, Hours* hours) {
  if (Trim(text).empty()) {
    *hours = Hours{};
    return true;
  }
  Hours found;
  found.count = 0;
  Parts items(text, ',');
  std::string_view item;
  while (items.Next(&item)) {
    Range range;
    if (!ReadRange(item, &range) || found.count == kMostRanges) return false;
    found.ranges[found.count++] = range;
  }
  Range* end = found.ranges + found.count;
  std::sort(found.ranges, end, [](const Range& a, const Range& b) {
    return a.from != b.from ? a.from < b.from : a.to < b.to;
  });
  end = std::unique(found.ranges, end, [](const Range& a, const Range& b) {
    return a.from == b.from && a.to == b.to;
  });
  found.count = static_cast<int>(end - found.ranges);
  *hours = found;
  return true;
}

std::string FormatDays(unsigned days) {
  // From Monday to Sunday; three days or more in a row as a range.
  auto weekday = [](int i) { return (i + 1) % 7; };
  auto has = [&](int i) { return i < 7 && (days & (1u << weekday(i))) != 0; };
  auto name = [&](int i) { return std::string(CivilTime::kWeekdayAbbreviations + 3 * weekday(i), 3); };
  std::string text;
  for (int i = 0; i < 7;) {
    if (!has(i)) {
      ++i;
      continue;
    }
    int end = i;
    while (has(end + 1)) ++end;
    if (!text.empty()) text += ',';
    if (end - i >= 2) {
      text += name(i) + "-" + name(end);
    } else {
      text += name(i);
      if (end > i) text += "," + name(end);
    }
    i = end + 1;
  }
  return text;
}

std::string FormatHours(const Hours& hours) {
  std::string text;
  for (int i = 0; i < hours.count; ++i) {
    if (i > 0) text += ',';
    AppendTime(text, hours.ranges[i].from);
    text += '-';
    AppendTime(text, hours.ranges[i].to);
  }
  return text;
}

Reading Read(const char* daysText, const char* hoursText) {
  Reading reading;
  reading.daysRefused = !ParseDays(daysText != nullptr ? daysText : "", &reading.rules.days);
  reading.hoursRefused = !ParseHours(hoursText != nullptr ? hoursText : "", &reading.rules.hours);
  return reading;
}

bool Inside(const Rules& rules, TimeZone::LocalClock& clock, Timestamp moment) {
  std::int64_t today = DayOf(clock, moment);
  // A range ends less than two days after its day's midnight.
  for (const Span& span : Spans(rules, clock, today - 2, today + 1)) {
    if (span.from <= moment && moment < span.to) return true;
  }
  return false;
}

Timestamp StretchStart(const Rules& rules, TimeZone::LocalClock& clock, Timestamp moment) {
  std::int64_t first = DayOf(clock, moment) - kLookDays;
  Timestamp start = 0, end = INT64_MIN;
  bool open = false;  // begins with the first day looked at: may reach further back
  for (const Span& span : Spans(rules, clock, first, first + kLookDays + 1)) {
    if (span.from > moment) break;
    if (span.from > end) {  // a gap before it: a new stretch
      start = span.from;
      open = span.day == first;
    }
    end = std::max(end, span.to);
  }
  if (moment >= end) return kOutside;
  return open ? kAlways : start;
}

Timestamp NextStart(const Rules& rules, TimeZone::LocalClock& clock, Timestamp moment) {
  std::int64_t today = DayOf(clock, moment);
  Timestamp end = INT64_MIN;
  for (const Span& span : Spans(rules, clock, today - kLookDays, today + kLookDays)) {
    if (span.from > end && span.from > moment) return span.from;
    end = std::max(end, span.to);
  }
  return kNever;
}

Timestamp LastEnd(const Rules& rules, TimeZone::LocalClock& clock, Timestamp moment) {
  std::int64_t today = DayOf(clock, moment);
  Timestamp found = kNoEnd, end = INT64_MIN;
  for (const Span& span : Spans(rules, clock, today - kLookDays, today + 1)) {
    if (span.from > end) {  // a gap before it: the stretch before ended at `end`
      if (end <= moment) found = end;
      if (span.from > moment) return found;
    }
    end = std::max(end, span.to);
  }
  return end <= moment ? end : found;
}

Timestamp NextDayStart(const Rules& rules, TimeZone::LocalClock& clock, Timestamp moment) {
  std::int64_t today = DayOf(clock, moment);
  std::int64_t day = INT64_MIN;
  for (const Span& span : Spans(rules, clock, today - 2, today + 1)) {
    if (span.from <= moment && moment < span.to) day = std::max(day, span.day);
  }
  if (day == INT64_MIN) day = today;
  // Two weeks: the one working day of a week may hold only hours the
  // spring change skips, and then the next week's is the one.
  for (std::int64_t next = day + 1; next <= day + 15; ++next) {
    for (const Span& span : Spans(rules, clock, next, next)) {
      if (span.from > moment) return span.from;
    }
  }
  // No working day at all, which Read never gives: the next midnight.
  return clock.FirstReaching((today + 1) * kDay);
}

}  // namespace WorkingTime
