// What the writers share of the views: the filter's words for a header, and
// the targets' figures for the whole range and for each period.
#include "civil_time.h"
#include "report_writer.h"

namespace ReportFormat {

namespace {

// Gives the day after the period's last one, so that [firstDay, end) covers it: a week from day
// 100 ends at 107.
std::int64_t PeriodEnd(ReportRange::Period period, std::int64_t firstDay) {
  switch (period) {
    case ReportRange::Period::Day: return firstDay + 1;
    case ReportRange::Period::Week: return firstDay + 7;
    case ReportRange::Period::Month: {
      int y, m, d;
      CivilTime::DateFromDays(firstDay, &y, &m, &d, nullptr);
      // Months differ in length, so the end is the next month's first day; December goes on to 1
      // January of the next year.
      return m == 12 ? CivilTime::DaysFromDate(y + 1, 1, 1) : CivilTime::DaysFromDate(y, m + 1, 1);
    }
  }
  return firstDay + 1;
}

}  // namespace

std::string FilterText(const ReportContext& c) {
  if (c.match.empty()) return "";
  return std::string(c.grouping == Grouping::Category ? "categories" : "answers") +
         (c.matchRegex ? " matching the regular expression '" : " holding '") + c.match + "' (case ignored)";
}

// Both lines, when both targets are set, measure the same tracked total against the whole range's
// target.
std::vector<TargetLine> SummaryTargets(const ReportContext& c, const ReportResult& r) {
  std::vector<TargetLine> lines;
  if (c.targets.day > 0) {
    lines.push_back({"day", c.targets.day, {c.targets.DayTargetFor(r.firstDay, r.lastDay), r.totals.tracked}});
  }
  if (c.targets.week > 0) {
    lines.push_back({"week", c.targets.week, {c.targets.WeekTargetFor(r.firstDay, r.lastDay), r.totals.tracked}});
  }
  return lines;
}

ReportViews::Progress PeriodProgress(const ReportContext& c, const ReportResult& r, ReportRange::Period period,
                                     const PeriodRow& row) {
  // A period at the edge of the range counts only its days inside: with a range of [103, 120), the
  // week [100, 107) is cut to [103, 107) and its target covers four days. Without overlap the
  // target is 0.
  std::int64_t first = row.firstDay, last = PeriodEnd(period, row.firstDay);
  if (first < r.firstDay) first = r.firstDay;
  if (last > r.lastDay) last = r.lastDay;
  return {first < last ? c.targets.ForDays(first, last, period) : 0, row.totals.tracked};
}

}  // namespace ReportFormat
