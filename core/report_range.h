// The time a report looks at: named ranges (today, this week, ...), dates
// given by the user, and the periods (days, weeks, months) a range is cut
// into. Everything is local calendar time turned into real moments, so a
// day with a summer-time change is 23 or 25 hours long.
#pragma once
#include <cstdint>
#include <string>

#include "attribution.h"
#include "time_zone.h"

namespace ReportRange {

enum class Period { Day, Week, Month };

struct Range {
  Timestamp from;     // first moment
  Timestamp to;       // after the last; INT64_MAX when open
  std::string label;  // "this week", "2026-12-01 to 2026-12-24", "everything"
};

constexpr Timestamp kOpenStart = INT64_MIN / 4;  // far enough from overflow
constexpr Timestamp kOpenEnd = INT64_MAX / 4;

// "YYYY-MM-DD" as days since 1970 (a real date, four-digit year).
bool ParseDate(const std::string& text, std::int64_t* days);

// The named ranges other than "all", as local dates: [first, last).
// `weekStart` 0 = Sunday ... 6 = Saturday.
enum class Named { Today, Yesterday, ThisWeek, LastWeek, ThisMonth, LastMonth, ThisYear, LastYear };
struct Days {
  std::int64_t first;
  std::int64_t last;  // the day after the range
};
Days NamedDays(Named which, std::int64_t today, int weekStart);

// A day may start at another hour than midnight (`dayStartsAt`, seconds
// after local midnight, 0 <= it < a day): a night shift then counts for the
// day it began on. Day `days` runs from the first moment its local clock
// reads that hour on its date (or later, should a spring change skip the
// hour; the first reading, should an autumn change repeat it) to the same
// moment of the next date.

// The day holding a moment, by the rule above.
std::int64_t DayOf(TimeZone::LocalClock& clock, Timestamp t, Timestamp dayStartsAt = 0);

// `name` is one of kRangeNames; `from` and `to` (dates, `to` included), when
// given, take its place.
bool Resolve(const std::string& name, const std::string& from, const std::string& to, Timestamp now,
             int weekStart, TimeZone::LocalClock& clock, Range* range, std::string* error,
             Timestamp dayStartsAt = 0);
extern const char* const kRangeNames[];

// The first moment of a local day (the earliest, should midnight repeat).
Timestamp DayStart(TimeZone::LocalClock& clock, std::int64_t days, Timestamp dayStartsAt = 0);

// Which period holds a moment; remembers the last answer, since moments
// come in order.
class Calendar {
 public:
  struct Bounds {
    Timestamp start;
    Timestamp end;
    std::int64_t firstDay;  // local date of the period's first day
  };
  Calendar(TimeZone::LocalClock& clock, Period period, int weekStart, Timestamp dayStartsAt = 0)
      : clock_(clock), period_(period), weekStart_(weekStart), dayStartsAt_(dayStartsAt) {}
  const Bounds& Holding(Timestamp t);
  Period period() const { return period_; }

 private:
  TimeZone::LocalClock& clock_;
  Period period_;
  int weekStart_;
  Timestamp dayStartsAt_;
  Bounds last_{1, 0, 0};
};

// Cuts each stretch at the bounds of a calendar's periods.
class PeriodSplitter : public StretchSink {
 public:
  PeriodSplitter(Calendar& calendar, StretchSink& sink) : calendar_(calendar), sink_(sink) {}
  void OnStretch(const Stretch& stretch) override;

 private:
  Calendar& calendar_;
  StretchSink& sink_;
};

// Passes on the part of each stretch inside a range.
class RangeClip : public StretchSink {
 public:
  RangeClip(const Range& range, StretchSink& sink) : range_(range), sink_(sink) {}
  void OnStretch(const Stretch& stretch) override;

 private:
  Range range_;
  StretchSink& sink_;
};

}  // namespace ReportRange
