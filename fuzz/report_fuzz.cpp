// vek-report's pass from bytes to totals: any log reads without harm, and
// the stretches it gives are sound. They never have negative or zero
// length and none ends after now. Where the log's stamps never go back they
// follow each other without gap or overlap from the first record on, so
// tracked + unanswered + not running equals the time they span, also after
// clipping to a range; where they do, a stretch starts only before the end
// of the one before, never after it. The answers add up to the tracked
// time, and the days to the whole. Not-running, away and paused time each
// start at a marker of their kind: no answer's time runs on into them.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "attribution.h"
#include "log_reader.h"
#include "parallel_scan.h"
#include "report_range.h"
#include "tally.h"
#include "time_zone.h"

namespace {

// Says which invariant broke before stopping, so a finding reads at once.
#define Require(condition) RequireAt(condition, #condition, __LINE__)
void RequireAt(bool condition, const char* text, int line) {
  if (condition) return;
  std::fprintf(stderr, "report_fuzz.cpp:%d: invariant broken: %s\n", line, text);
  __builtin_trap();
}

// The stamps of the markers, by kind, on their way to the attribution.
class MarkerStamps : public RecordSink {
 public:
  explicit MarkerStamps(RecordSink& next) : next_(next) {}
  void OnRecord(const Record& r) override {
    if (r.kind != Record::Kind::Answer) stamps[static_cast<int>(r.kind)].insert(r.at);
    next_.OnRecord(r);
  }
  std::set<Timestamp> stamps[4];

 private:
  RecordSink& next_;
};

class Checker : public StretchSink {
 public:
  const MarkerStamps* markers = nullptr;  // checks where the markers' stretches start
  void OnStretch(const Stretch& s) override {
    if (markers != nullptr) {
      Record::Kind marker = s.kind == Stretch::Kind::NotRunning ? Record::Kind::QuitMarker
                            : s.kind == Stretch::Kind::Away     ? Record::Kind::AwayMarker
                            : s.kind == Stretch::Kind::Paused   ? Record::Kind::PausedMarker
                                                                : Record::Kind::Answer;
      Require(marker == Record::Kind::Answer || markers->stamps[static_cast<int>(marker)].count(s.start) == 1);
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
  ReportRange::Calendar days(clock, ReportRange::Period::Day, 1);
  PeriodTally perDay(answers, days);
  FanOut inRange;
  inRange.Add(&clipped);
  inRange.Add(&summary);
  inRange.Add(&perDay);
  ReportRange::RangeClip clip({rangeFrom, rangeTo, "fuzz"}, inRange);
  FanOut fan;
  fan.Add(&all);
  fan.Add(&clip);
  Attribution attribution(rules, fan);
  MarkerStamps markers(attribution);
  all.markers = &markers;
  LogScan scan(clock, answers, problems, markers);
  if (leaveOutAfterNow) scan.LeaveOutAfter(rules.now);

  std::FILE* file = fmemopen(log.empty() ? nullptr : &log[0], log.size(), "rb");
  if (file == nullptr) return 0;
  // As the report does, the workers reading the stamps' moments in the zone.
  ReadOutcome read = parallel ? ScanLog(file, scan, *zone, 2, block) : ReadLines(file, scan, block);
  std::fclose(file);
  scan.Finish();
  attribution.Finish();
  perDay.Finish();
  if (parallel) {
    // The same log read plainly: the same stretches, the same problems.
    AnswerTable answers2(AnswerText::Encoding::Auto, grouping);
    Problems problems2("fuzz");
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
    // The answers of each block are keyed on its own thread: the table
    // must still hold the spellings in the order first seen, each counted
    // as often (the group names go by the counts).
    Require(answers2.SpellingCount() == answers.SpellingCount());
    for (int i = 0; i < answers.SpellingCount(); ++i) {
      Require(answers2.Raw(i) == answers.Raw(i) && answers2.GroupOf(i) == answers.GroupOf(i));
    }
    for (int g = 0; g < answers.GroupCount(); ++g) Require(answers2.GroupName(g) == answers.GroupName(g));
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
    byDay += row.totals.All();
  }
  Require(byDay == clipped.total);
  return 0;
}
