// vek-report's pass from bytes to totals: any log reads without harm, and
// the stretches it gives are sound. They never have negative or zero
// length and none ends after now. Where the log's stamps never go back they
// follow each other without gap or overlap from the first record on, so
// tracked + unanswered + not running equals the time they span, also after
// clipping to a range; where they do, a stretch starts only before the end
// of the one before, never after it. The answers add up to the tracked
// time, and the days to the whole, also where a day starts at another hour
// than midnight (each day then runs from its first moment to the next
// day's). Not-running, away and paused time each start at a marker of
// their kind: no answer's time runs on into them. Forwards an answer's time
// starts at an answer or at a back marker, after which the answer from
// before the away goes on. A filter on the answers only moves time from
// tracked to not matching: every other total, and the whole, stay as they
// are. The table of periods by groups adds up on both edges to the periods'
// and the summary's totals. Rounding each answer's time per day keeps the
// sums of groups, rows and the whole in step, and moves the tracked total
// by less than a step (up) or at most half a step (to the nearest) per
// answer per day.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "answer_bytes.h"
#include "attribution.h"
#include "day_rounding.h"
#include "log_reader.h"
#include "parallel_scan.h"
#include "period_table.h"
#include "report_range.h"
#include "report_views.h"
#include "tally.h"
#include "time_zone.h"
#include "utf8.h"

namespace {

// Says which invariant broke before stopping, so a finding reads at once.
#define Require(condition) RequireAt(condition, #condition, __LINE__)
void RequireAt(bool condition, const char* text, int line) {
  if (condition) return;
  std::fprintf(stderr, "report_fuzz.cpp:%d: invariant broken: %s\n", line, text);
  __builtin_trap();
}

// The stamps of the records, by kind, on their way to the attribution.
class MarkerStamps : public RecordSink {
 public:
  explicit MarkerStamps(RecordSink& next) : next_(next) {}
  void OnRecord(const Record& r) override {
    stamps[static_cast<int>(r.kind)].insert(r.at);
    next_.OnRecord(r);
  }
  bool Has(Record::Kind kind, Timestamp at) const { return stamps[static_cast<int>(kind)].count(at) == 1; }
  std::set<Timestamp> stamps[static_cast<int>(Record::Kind::BackMarker) + 1];

 private:
  RecordSink& next_;
};

class Checker : public StretchSink {
 public:
  const MarkerStamps* markers = nullptr;  // checks where the markers' stretches start
  bool backward = false;
  void OnStretch(const Stretch& s) override {
    if (markers != nullptr) {
      Record::Kind marker = s.kind == Stretch::Kind::NotRunning ? Record::Kind::QuitMarker
                            : s.kind == Stretch::Kind::Away     ? Record::Kind::AwayMarker
                            : s.kind == Stretch::Kind::Paused   ? Record::Kind::PausedMarker
                                                                : Record::Kind::Answer;
      Require(marker == Record::Kind::Answer || markers->Has(marker, s.start));
      Require(backward || s.kind != Stretch::Kind::Answer || markers->Has(Record::Kind::Answer, s.start) ||
              markers->Has(Record::Kind::BackMarker, s.start));
    }
    Require(s.end > s.start);
    Require(!any || s.start <= last);  // no gap
    if (any && s.start < last) ++overlaps;
    Require((s.kind == Stretch::Kind::Answer) == (s.spelling >= 0));
    if (!any) first = s.start;
    if (!any || s.end > latest) latest = s.end;
    any = true;
    last = s.end;
    total += s.end - s.start;
  }
  bool any = false;
  Timestamp first = 0, last = 0, latest = 0, total = 0;
  std::int64_t overlaps = 0;  // stretches starting before the end of the one before
};

const char* const kZones[] = {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0",
                              "AEST-10AEDT,M10.1.0,M4.1.0/3", "<+0530>-5:30"};

// The table's edges: each row's cells and other add up to its total, that
// is the period's tracked time; the total row adds up the columns, and its
// total is the summary's.
void CheckTable(const SummaryTally& summary, const PeriodTally& periods, std::size_t columns) {
  PeriodTable table = MakePeriodTable(summary.Groups(), periods.rows(), periods.rowGroups(), static_cast<int>(columns % 7));
  Require(table.rows.size() == periods.rows().size());
  std::vector<Timestamp> columnSums(table.groups.size(), 0);
  Timestamp other = 0;
  for (const PeriodTable::Row& row : table.rows) {
    Timestamp sum = row.other;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      sum += row.cells[i];
      columnSums[i] += row.cells[i];
    }
    other += row.other;
    Require(sum == row.total && row.total == row.period->totals.tracked);
  }
  Require(columnSums == table.totals.cells && other == table.totals.other);
  Require(table.totals.total == summary.totals().tracked);
  Require(table.hasOther || table.totals.other == 0);
}

void CheckRounding(const DayRounding::DayAnswerTally& tally, const AnswerTable& answers, const SummaryTally& summary,
                   const PeriodTally& periods, std::size_t block) {
  std::vector<DayRounding::Entry> exact = tally.Rounded({});
  Timestamp exactSum = 0;
  for (const DayRounding::Entry& e : exact) exactSum += e.seconds;
  Require(exactSum == summary.totals().tracked);
  const Timestamp entries = static_cast<Timestamp>(exact.size());
  for (DayRounding::Mode mode : {DayRounding::Mode::Up, DayRounding::Mode::Nearest}) {
    DayRounding::Rule rule{60 * static_cast<Timestamp>(1 + block % 30), mode};
    std::vector<DayRounding::Entry> rounded = tally.Rounded(rule);
    Timestamp tracked = 0;
    Timestamp byGroup = 0;
    for (const GroupTotal& g : DayRounding::RoundedGroups(rounded, answers, &tracked)) byGroup += g.seconds;
    Require(byGroup == tracked);
    Timestamp moved = tracked - exactSum;
    if (mode == DayRounding::Mode::Up) {
      Require(moved >= 0 && moved <= entries * (rule.step - 1));
    } else {
      Require(2 * (moved < 0 ? -moved : moved) <= entries * rule.step);
    }
    std::vector<PeriodRow> rows = periods.rows();
    std::vector<GroupSeconds> groups;
    DayRounding::RoundRows(rounded, &rows, &groups);
    Timestamp byRow = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      Timestamp inRow = 0;
      for (const auto& g : groups[i]) inRow += g.second;
      Require(inRow == rows[i].totals.tracked);
      Require(rows[i].totals.unanswered == periods.rows()[i].totals.unanswered);  // only answers are rounded
      byRow += inRow;
    }
    Require(byRow == tracked);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  AttributionRules rules;
  rules.backward = input.ConsumeBool();
  rules.interval = 60 * input.ConsumeIntegralInRange<Timestamp>(1, 24 * 60);
  rules.grace = 60 * input.ConsumeIntegralInRange<Timestamp>(0, 60);
  rules.now = input.ConsumeIntegralInRange<Timestamp>(-4000000000LL, 300000000000LL);
  const char* zoneText = kZones[input.ConsumeIntegralInRange<size_t>(0, sizeof kZones / sizeof *kZones - 1)];
  // A range somewhere in 2025 and 2026, where the seeds' stamps are.
  Timestamp rangeFrom = 1735689600 + input.ConsumeIntegralInRange<Timestamp>(0, 2LL * 365 * 86400);
  // Up to 400 days: a range of centuries cut into days would only be slow.
  Timestamp rangeTo = rangeFrom + input.ConsumeIntegralInRange<Timestamp>(1, 400LL * 86400);
  Grouping grouping = input.ConsumeBool() ? Grouping::Category : Grouping::Answer;
  std::size_t block = input.ConsumeIntegralInRange<std::size_t>(1, 300);
  // Now and then on several threads, which must give the same.
  bool parallel = input.ConsumeIntegralInRange<int>(0, 7) == 0;
  // As the report does: records well after now left out.
  bool leaveOutAfterNow = input.ConsumeBool();
  // Days from midnight, or from another minute of the day.
  Timestamp dayStartsAt = input.ConsumeBool() ? 0 : 60 * input.ConsumeIntegralInRange<Timestamp>(0, 24 * 60 - 1);
  // A filter: plain text or an expression, chosen so that the log's bytes
  // stay the log (the seeds' logs come whole).
  static const char* const kTexts[] = {"a", "E", "\xC3\xA9", "mail", ": ", "\xE9", "-"};
  static const char* const kExpressions[] = {"^a", "[0-9]$", "e.*e", "^$", "(x|y)z?", "\xC3\x89"};
  bool regex = input.ConsumeBool();
  std::string match = regex ? kExpressions[input.ConsumeIntegralInRange<size_t>(0, 5)]
                            : kTexts[input.ConsumeIntegralInRange<size_t>(0, 6)];
  std::string log = input.ConsumeRemainingBytesAsString();

  std::string error;
  std::unique_ptr<TimeZone::Zone> zone = TimeZone::MakeZone(zoneText, &error);
  Require(zone != nullptr);
  TimeZone::LocalClock clock(*zone);
  AnswerTable answers(AnswerText::Encoding::Auto, grouping);
  Problems problems("fuzz");

  // Everything, and the same through a range and into days.
  Checker all, clipped;
  SummaryTally summary(answers);
  ReportRange::Calendar days(clock, ReportRange::Period::Day, 1, dayStartsAt);
  PeriodTally perDay(answers, days);
  ReportRange::Calendar roundingDays(clock, ReportRange::Period::Day, 1);
  DayRounding::DayAnswerTally dayAnswers(answers, roundingDays);
  FanOut inRange;
  inRange.Add(&dayAnswers);
  inRange.Add(&clipped);
  inRange.Add(&summary);
  inRange.Add(&perDay);
  ReportRange::RangeClip clip({rangeFrom, rangeTo, "fuzz"}, inRange);
  // The same stretches through the filter.
  ReportViews::Filter filter;
  std::string filterError;
  Require(filter.Set(match, regex, &filterError));
  Checker filteredStretches;
  SummaryTally filteredSummary(answers);
  FanOut filteredFan;
  filteredFan.Add(&filteredStretches);
  filteredFan.Add(&filteredSummary);
  ReportViews::FilterSink filtered(filter, answers, filteredFan);
  SummaryTally whole(answers);
  FanOut fan;
  fan.Add(&all);
  fan.Add(&clip);
  fan.Add(&whole);
  fan.Add(&filtered);
  Attribution attribution(rules, fan);
  MarkerStamps markers(attribution);
  all.markers = &markers;
  all.backward = rules.backward;
  LogScan scan(clock, answers, problems, markers);
  if (leaveOutAfterNow) scan.LeaveOutAfter(rules.now);

  std::FILE* file = fmemopen(log.empty() ? nullptr : &log[0], log.size(), "rb");
  if (file == nullptr) return 0;
  // As the report does, the workers reading the stamps' moments in the zone.
  ReadOutcome read = parallel ? ScanLog(file, scan, *zone, 2, block) : ReadLines(file, scan, block);
  std::fclose(file);
  scan.Finish();
  attribution.Finish();
  filtered.Finish();
  perDay.Finish();
  if (parallel) {
    // The same log read plainly: the same stretches, the same problems.
    AnswerTable answers2(AnswerText::Encoding::Auto, grouping);
    Problems problems2("fuzz");
    problems2.ShowEvery();
    Checker all2;
    Attribution attribution2(rules, all2);
    LogScan scan2(clock, answers2, problems2, attribution2);
    if (leaveOutAfterNow) scan2.LeaveOutAfter(rules.now);
    std::FILE* again = fmemopen(&log[0], log.size(), "rb");
    ReadOutcome read2 = ReadLines(again, scan2);
    std::fclose(again);
    scan2.Finish();
    attribution2.Finish();
    Require(read2.lines == read.lines && read2.tornBytes == read.tornBytes);
    Require(scan2.records() == scan.records() && problems2.Count() == problems.Count());
    Require(all2.total == all.total && all2.first == all.first && all2.last == all.last);
    Require(all2.overlaps == all.overlaps);
    Require(static_cast<std::int64_t>(problems2.shown().size()) == problems2.Count());
    // The answers of each block are keyed on its own thread: the table
    // must still hold the spellings in the order first seen, each counted
    // as often (the group names go by the counts).
    Require(answers2.SpellingCount() == answers.SpellingCount());
    for (int i = 0; i < answers.SpellingCount(); ++i) {
      Require(answers2.Raw(i) == answers.Raw(i) && answers2.GroupOf(i) == answers.GroupOf(i));
    }
    for (int g = 0; g < answers.GroupCount(); ++g) Require(answers2.GroupName(g) == answers.GroupName(g));
  }

  // Every problem line shown can be told: a reason, its text made valid
  // UTF-8 (as JSON carries it), a line the reader handed over.
  for (const Problems::Shown& p : problems.shown()) {
    Require(!Problems::Reason(p).empty());
    Require(Utf8::IsValid(AnswerText::Decode(p.text, AnswerText::Encoding::Auto)));
    Require(p.line >= 1 && p.line <= read.lines);
  }

  Require(scan.records() <= read.lines);
  Require(!all.any || all.latest <= rules.now);  // nothing counts past now
  // Only a stamp going back lets one stretch start inside another.
  Require(all.overlaps == 0 || problems.CountOf(Problems::Kind::Backwards) > 0);
  const bool inOrder = all.overlaps == 0;
  Require(!all.any || !inOrder || all.total == all.last - all.first);
  if (clipped.any && inOrder) {
    Timestamp from = all.first > rangeFrom ? all.first : rangeFrom;
    Timestamp to = all.last < rangeTo ? all.last : rangeTo;
    Require(clipped.total == to - from);
  }
  Require(summary.totals().All() == clipped.total);
  Timestamp byGroup = 0;
  for (const GroupTotal& g : summary.Groups()) byGroup += g.seconds;
  Require(byGroup == summary.totals().tracked);
  Timestamp byDay = 0;
  for (const PeriodRow& row : perDay.rows()) {
    Require(row.start < row.end);
    Require(row.start == ReportRange::DayStart(clock, row.firstDay, dayStartsAt));
    Require(row.end == ReportRange::DayStart(clock, row.firstDay + 1, dayStartsAt));
    Require(ReportRange::DayOf(clock, row.start, dayStartsAt) == row.firstDay);
    Require(ReportRange::DayOf(clock, row.end - 1, dayStartsAt) == row.firstDay);
    byDay += row.totals.All();
  }
  Require(byDay == clipped.total);

  const Totals& f = filteredSummary.totals();
  Require(filteredStretches.total == all.total && filteredStretches.overlaps == all.overlaps);
  const Totals& w = whole.totals();
  Require(w.unmatched == 0 && f.tracked + f.unmatched == w.tracked);
  Require(f.unanswered == w.unanswered && f.notRunning == w.notRunning && f.away == w.away && f.paused == w.paused);
  Require(f.All() == all.total);
  Timestamp kept = 0;
  for (const GroupTotal& g : filteredSummary.Groups()) {
    Require(filter.Keeps(g.name, grouping));
    kept += g.seconds;
  }
  Require(kept == f.tracked);
  CheckTable(summary, perDay, block);
  CheckRounding(dayAnswers, answers, summary, perDay, block);
  return 0;
}
