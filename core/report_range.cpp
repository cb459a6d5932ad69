/*
 * Turns range names, or a pair of dates, into spans of time, and cuts stretches of time to such
 * spans or at day, week and month borders. Dates are handled as day numbers, and DayStart turns a
 * day number into a moment through the local clock, so each span runs from its first moment up to,
 * but not including, its end. Resolve picks the days and builds the range and its label. RangeClip
 * and PeriodSplitter each pass the pieces they make on to a sink, the splitter asking Calendar for
 * the borders.
 */
#include "report_range.h"

#include <initializer_list>

#include "civil_time.h"

namespace ReportRange {

using CivilTime::kDay;

// Ends with a null pointer in place of a count. The names have to agree with those Resolve knows:
// one added only here is refused there as unknown.
const char* const kRangeNames[] = {"today",      "yesterday",  "this-week", "last-week",
                                   "this-month", "last-month", "this-year", "last-year",
                                   "all",        nullptr};

// `days` is written only on success. The length is checked first, so the fixed positions read
// after it exist.
bool ParseDate(const std::string& text, std::int64_t* days) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  // The digits by hand, not with sscanf: VEK.EXE links this.
  auto number = [&](int at, int count) {
    int value = 0;
    for (int i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  int year = number(0, 4), month = number(5, 2), day = number(8, 2);
  if (month < 1 || month > 12 || day < 1 || day > CivilTime::DaysInMonth(year, month)) return false;
  *days = CivilTime::DaysFromDate(year, month, day);
  return true;
}

// A day ends where the next one starts, so its length follows the clock changes and is not always
// kDay.
Timestamp DayStart(TimeZone::LocalClock& clock, std::int64_t days, Timestamp dayStartsAt) {
  // An hour a spring change skips: the day starts at the change.
  return clock.FirstReaching(days * kDay + dayStartsAt);
}

namespace {

std::string DateText(std::int64_t days) {
  char text[CivilTime::kDateTextSize];
  CivilTime::FormatDate(days, text);
  return text;
}

std::int64_t WeekStartDay(std::int64_t day, int weekStart) {
  // The 7 keeps the remainder from going negative: for weekday 0 in a week starting on 1, (0 - 1 +
  // 7) % 7 goes back 6 days.
  return day - (CivilTime::WeekdayOfDays(day) - weekStart + 7) % 7;
}

std::int64_t MonthStartDay(std::int64_t day, int monthsAhead) {
  int y, m, d;
  CivilTime::DateFromDays(day, &y, &m, &d, nullptr);
  // Counting in months carries over the year's end: January 2026 with -1 gives 2026 * 12 + 0 - 1 =
  // 24311, which splits into year 2025 and month 12.
  int index = y * 12 + (m - 1) + monthsAhead;
  return CivilTime::DaysFromDate(index / 12, index % 12 + 1, 1);
}

std::int64_t YearStartDay(std::int64_t day, int yearsAhead) {
  int y, m, d;
  CivilTime::DateFromDays(day, &y, &m, &d, nullptr);
  return CivilTime::DaysFromDate(y + yearsAhead, 1, 1);
}

}  // namespace

namespace {

// Why a --from or --to is no date: the wrong form, or a day that does not
// exist ("2026-02-30"), said as such.
std::string NotADate(const char* option, const std::string& text) {
  std::string head = std::string(option) + " '" + text + "' ";
  bool form = text.size() == 10 && text[4] == '-' && text[7] == '-';
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) form = form && text.size() == 10 && text[i] >= '0' && text[i] <= '9';
  if (!form) return head + "is not a date of the form YYYY-MM-DD";
  int month = (text[5] - '0') * 10 + (text[6] - '0');
  if (month < 1 || month > 12) return head + "is no date: there is no month " + text.substr(5, 2);
  // ParseDate has refused the text, and its form and month are good, so only the day can be wrong.
  return head + "is no date: " + text.substr(0, 7) + " has no day " + text.substr(8, 2);
}

}  // namespace

// `last` is the first day after the span. The current week, month and year run to their full end,
// past today.
Days NamedDays(Named which, std::int64_t today, int weekStart) {
  switch (which) {
    case Named::Today: return {today, today + 1};
    case Named::Yesterday: return {today - 1, today};
    case Named::ThisWeek: return {WeekStartDay(today, weekStart), WeekStartDay(today, weekStart) + 7};
    case Named::LastWeek: return {WeekStartDay(today, weekStart) - 7, WeekStartDay(today, weekStart)};
    case Named::ThisMonth: return {MonthStartDay(today, 0), MonthStartDay(today, 1)};
    case Named::LastMonth: return {MonthStartDay(today, -1), MonthStartDay(today, 0)};
    case Named::ThisYear: return {YearStartDay(today, 0), YearStartDay(today, 1)};
    case Named::LastYear: return {YearStartDay(today, -1), YearStartDay(today, 0)};
  }
  return {today, today + 1};
}

std::int64_t DayOf(TimeZone::LocalClock& clock, Timestamp t, Timestamp dayStartsAt) {
  // With days starting at 04:00, a reading of 02:00 falls below zero for its date and rounds down
  // to the day before.
  std::int64_t day = CivilTime::FloorDiv(clock.ToLocal(t) - dayStartsAt, kDay);
  if (dayStartsAt == 0) return day;
  // The clock's reading is near the answer; the days' first moments decide
  // it, also in an hour a change skips or repeats.
  if (t < DayStart(clock, day, dayStartsAt)) return day - 1;
  // With days from 02:30 and a clock set back from 03:00 to 02:00, the second 02:10 divides to the
  // day before, though the new day began at the first 02:30.
  if (t >= DayStart(clock, day + 1, dayStartsAt)) return day + 1;
  return day;
}

// Either date makes `name` irrelevant. On failure only `error` is written and `range` keeps what
// it held.
bool Resolve(const std::string& name, const std::string& from, const std::string& to, Timestamp now,
             int weekStart, TimeZone::LocalClock& clock, Range* range, std::string* error, Timestamp dayStartsAt) {
  if (!from.empty() || !to.empty()) {
    std::int64_t a = 0, b = 0;
    if (!from.empty() && !ParseDate(from, &a)) {
      *error = NotADate("--from", from);
      return false;
    }
    if (!to.empty() && !ParseDate(to, &b)) {
      *error = NotADate("--to", to);
      return false;
    }
    if (!from.empty() && !to.empty() && b < a) {
      *error = "--to " + to + " is before --from " + from;
      return false;
    }
    range->from = from.empty() ? kOpenStart : DayStart(clock, a, dayStartsAt);
    // The --to day is included, hence b + 1: the same date on both sides covers that one day.
    range->to = to.empty() ? kOpenEnd : DayStart(clock, b + 1, dayStartsAt);
    range->label = from.empty() ? "up to " + to : to.empty() ? "from " + from : from + " to " + to;
    return true;
  }
  if (name == "all") {
    *range = {kOpenStart, kOpenEnd, "everything"};
    return true;
  }
  struct NamedRange {
    const char* name;
    Named which;
    const char* label;
  };
  static const NamedRange kNamed[] = {
      {"today", Named::Today, "today"},
      {"yesterday", Named::Yesterday, "yesterday"},
      {"this-week", Named::ThisWeek, "this week"},
      {"last-week", Named::LastWeek, "last week"},
      {"this-month", Named::ThisMonth, "this month"},
      {"last-month", Named::LastMonth, "last month"},
      {"this-year", Named::ThisYear, "this year"},
      {"last-year", Named::LastYear, "last year"},
  };
  for (const NamedRange& named : kNamed) {
    if (name != named.name) continue;
    // "Today" follows dayStartsAt too: at 02:00 with days from 04:00 it is still the previous
    // date.
    Days days = NamedDays(named.which, DayOf(clock, now, dayStartsAt), weekStart);
    range->from = DayStart(clock, days.first, dayStartsAt);
    range->to = DayStart(clock, days.last, dayStartsAt);
    range->label = std::string(named.label) + ", " + DateText(days.first) +
                   (days.last - days.first > 1 ? " to " + DateText(days.last - 1) : "");
    return true;
  }
  *error = "unknown range '" + name + "'";
  return false;
}

const Calendar::Bounds& Calendar::Holding(Timestamp t) {
  // Moments in the period found last need no clock work. The reference returned is to last_, so
  // the next call may change what it shows.
  if (t >= last_.start && t < last_.end) return last_;
  std::int64_t day = DayOf(clock_, t, dayStartsAt_);
  std::int64_t first = day, next = day + 1;
  if (period_ == Period::Week) {
    first = WeekStartDay(day, weekStart_);
    next = first + 7;
  } else if (period_ == Period::Month) {
    first = MonthStartDay(day, 0);
    next = MonthStartDay(day, 1);
  }
  last_ = {DayStart(clock_, first, dayStartsAt_), DayStart(clock_, next, dayStartsAt_), first};
  // A moment before its day's first reading can only come from a day whose
  // midnight falls in a spring gap; the bounds still have to hold it.
  if (last_.start > t) last_.start = t;
  // The end must lie after `t`, or PeriodSplitter would never get past this moment.
  if (last_.end <= t) last_.end = t + 1;
  return last_;
}

// Cut by days from midnight, a stretch from 23:50 to 00:20 reaches the sink as 23:50 to 00:00 and
// 00:00 to 00:20. Everything but start and end is copied unchanged to each piece, and an empty
// stretch yields none.
void PeriodSplitter::OnStretch(const Stretch& stretch) {
  Stretch piece = stretch;
  while (piece.start < stretch.end) {
    const Calendar::Bounds& b = calendar_.Holding(piece.start);
    piece.end = b.end < stretch.end ? b.end : stretch.end;
    sink_.OnStretch(piece);
    piece.start = piece.end;
  }
}

void RangeClip::OnStretch(const Stretch& stretch) {
  Stretch part = stretch;
  if (part.start < range_.from) part.start = range_.from;
  if (part.end > range_.to) part.end = range_.to;
  // A stretch outside the range ends up empty or reversed and is dropped: for the range 100 to
  // 200, one from 200 to 250 becomes 200 to 200.
  if (part.end > part.start) sink_.OnStretch(part);
}

}  // namespace ReportRange
