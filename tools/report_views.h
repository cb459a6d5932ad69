// The report's views beyond the plain totals: a filter on the answers or
// categories (--match), targets per day and per week (--target-day,
// --target-week, or TargetDay and TargetWeek in the settings file), and
// the hour a day starts at (--day-starts). Each is off by default, and then
// the report is the same, byte for byte, as without it.
#pragma once
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "answer_table.h"
#include "attribution.h"
#include "report_range.h"
#include "tally.h"

namespace ReportViews {

// "H:MM" or "H" (hours and minutes, "8:00", "37:30", "40") as seconds;
// false for anything else, or more than `mostHours`.
bool ParseHoursMinutes(const std::string& text, long long mostHours, Timestamp* seconds);
// "HH:MM" of a day's hour (0:00 to 23:59) as seconds after midnight.
bool ParseClock(const std::string& text, Timestamp* seconds);
// "04:00", for headers.
std::string ClockText(Timestamp secondsAfterMidnight);

// --match: which answers (or categories, by the grouping) are kept. Plain
// text is looked for anywhere in the answer, without regard to case by
// Unicode's simple case folding (the answers' grouping rule: "CAFÉ" and
// "café" are one, "ß" and "ss" two). A regular expression (ECMAScript, as
// in JavaScript) is searched for in the folded answer, case ignored; the
// letters beyond ASCII in it are folded too, so it needs no care for case
// either. It works on the UTF-8 bytes: "." is one byte, and a bracket holds
// ASCII only.
class Filter {
 public:
  // False, with `error`, for a regular expression that does not compile.
  bool Set(const std::string& text, bool regex, std::string* error);
  bool active() const { return active_; }
  bool Keeps(const std::string& utf8Answer, Grouping grouping) const;

 private:
  bool active_ = false;
  bool regex_ = false;
  std::string folded_;
  std::regex pattern_;
};

// Turns the time of each answer the filter does not keep into "not
// matching" time, joining those that follow each other.
class FilterSink : public StretchSink {
 public:
  FilterSink(const Filter& filter, const AnswerTable& answers, StretchSink& sink)
      : filter_(filter), answers_(answers), sink_(sink) {}
  void OnStretch(const Stretch& s) override;
  // After the last stretch.
  void Finish();

 private:
  const Filter& filter_;
  const AnswerTable& answers_;
  StretchSink& sink_;
  std::vector<signed char> kept_;  // by spelling: -1 not decided yet, 0, 1
  bool holding_ = false;
  Stretch held_{};
};

// Targets: a time to aim for per day (on each working day of WorkDays,
// every day by default) and per week. A period's target is the target of
// its own length where there is one, else the other scaled to its days: a
// day's from the week's (a seventh), a week's or a month's from the day's
// (each working day). The summary shows each target given, for the days of
// the range that have passed or are to come: the range's days, or for an
// open range the days from the first to the last with time.
struct Targets {
  Timestamp day = 0;   // 0: none
  Timestamp week = 0;  // 0: none
  unsigned workDays = 0x7F;
  bool any() const { return day > 0 || week > 0; }
  // The target of the days [first, last), 0 when there is none.
  Timestamp ForDays(std::int64_t first, std::int64_t last, ReportRange::Period period) const;
  Timestamp DayTargetFor(std::int64_t first, std::int64_t last) const;
  Timestamp WeekTargetFor(std::int64_t first, std::int64_t last) const;
};

struct Progress {
  Timestamp target;
  Timestamp done;
  Timestamp left() const { return done < target ? target - done : 0; }
  Timestamp over() const { return done > target ? done - target : 0; }
};

}  // namespace ReportViews
