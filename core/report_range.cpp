#include "report_range.h"

#include <initializer_list>

#include "civil_time.h"

namespace ReportRange {

using CivilTime::kDay;

const char* const kRangeNames[] = {"today",      "yesterday",  "this-week", "last-week",
                                   "this-month", "last-month", "this-year", "last-year",
                                   "all",        nullptr};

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

Timestamp DayStart(TimeZone::LocalClock& clock, std::int64_t days) {
  return clock.ToInstant(days * kDay, kOpenStart);
}

namespace {

std::string DateText(std::int64_t days) {
  char text[CivilTime::kDateTextSize];
  CivilTime::FormatDate(days, text);
  return text;
}

std::int64_t WeekStartDay(std::int64_t day, int weekStart) {
  return day - (CivilTime::WeekdayOfDays(day) - weekStart + 7) % 7;
}

std::int64_t MonthStartDay(std::int64_t day, int monthsAhead) {
  int y, m, d;
  CivilTime::DateFromDays(day, &y, &m, &d, nullptr);
  int index = y * 12 + (m - 1) + monthsAhead;
  return CivilTime::DaysFromDate(index / 12, index % 12 + 1, 1);
}

std::int64_t YearStartDay(std::int64_t day, int yearsAhead) {
  int y, m, d;
  CivilTime::DateFromDays(day, &y, &m, &d, nullptr);
  return CivilTime::DaysFromDate(y + yearsAhead, 1, 1);
}

}  // namespace

bool Resolve(const std::string& name, const std::string& from, const std::string& to, Timestamp now,
             int weekStart, TimeZone::LocalClock& clock, Range* range, std::string* error) {
  std::int64_t today = CivilTime::FloorDiv(clock.ToLocal(now), kDay);
  std::int64_t first = 0, last = 0;  // days, `last` excluded
  std::string label;
  if (!from.empty() || !to.empty()) {
    std::int64_t a = 0, b = 0;
    if (!from.empty() && !ParseDate(from, &a)) {
      *error = "--from '" + from + "' is not a date of the form YYYY-MM-DD";
      return false;
    }
    if (!to.empty() && !ParseDate(to, &b)) {
      *error = "--to '" + to + "' is not a date of the form YYYY-MM-DD";
      return false;
    }
    if (!from.empty() && !to.empty() && b < a) {
      *error = "--to " + to + " is before --from " + from;
      return false;
    }
    range->from = from.empty() ? kOpenStart : DayStart(clock, a);
    range->to = to.empty() ? kOpenEnd : DayStart(clock, b + 1);
    range->label = from.empty() ? "up to " + to : to.empty() ? "from " + from : from + " to " + to;
    return true;
  }
  if (name == "all") {
    *range = {kOpenStart, kOpenEnd, "everything"};
    return true;
  }
  if (name == "today") {
    first = today, last = today + 1, label = "today";
  } else if (name == "yesterday") {
    first = today - 1, last = today, label = "yesterday";
  } else if (name == "this-week") {
    first = WeekStartDay(today, weekStart), last = first + 7, label = "this week";
  } else if (name == "last-week") {
    first = WeekStartDay(today, weekStart) - 7, last = first + 7, label = "last week";
  } else if (name == "this-month") {
    first = MonthStartDay(today, 0), last = MonthStartDay(today, 1), label = "this month";
  } else if (name == "last-month") {
    first = MonthStartDay(today, -1), last = MonthStartDay(today, 0), label = "last month";
  } else if (name == "this-year") {
    first = YearStartDay(today, 0), last = YearStartDay(today, 1), label = "this year";
  } else if (name == "last-year") {
    first = YearStartDay(today, -1), last = YearStartDay(today, 0), label = "last year";
  } else {
    *error = "unknown range '" + name + "'";
    return false;
  }
  range->from = DayStart(clock, first);
  range->to = DayStart(clock, last);
  range->label = label + ", " + DateText(first) + (last - first > 1 ? " to " + DateText(last - 1) : "");
  return true;
}

const Calendar::Bounds& Calendar::Holding(Timestamp t) {
  if (t >= last_.start && t < last_.end) return last_;
  std::int64_t day = CivilTime::FloorDiv(clock_.ToLocal(t), kDay);
  std::int64_t first = day, next = day + 1;
  if (period_ == Period::Week) {
    first = WeekStartDay(day, weekStart_);
    next = first + 7;
  } else if (period_ == Period::Month) {
    first = MonthStartDay(day, 0);
    next = MonthStartDay(day, 1);
  }
  last_ = {DayStart(clock_, first), DayStart(clock_, next), first};
  // A moment before its day's first reading can only come from a day whose
  // midnight falls in a spring gap; the bounds still have to hold it.
  if (last_.start > t) last_.start = t;
  if (last_.end <= t) last_.end = t + 1;
  return last_;
}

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
  if (part.end > part.start) sink_.OnStretch(part);
}

}  // namespace ReportRange
