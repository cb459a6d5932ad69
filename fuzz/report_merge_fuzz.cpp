// The merge of two machines' logs (core/log_merge.h), from any bytes: the
// input's log is cut in two, or taken twice, or beside an empty log; each
// is read a block at a time as the merge pulls it. The merged stretches are
// sound: never empty, never past now, an answer's with a spelling. Beside
// an empty log, or with itself, a log gives exactly its own report's
// stretches. Where the two do not overlap in time, every total (each kind,
// each answer) is the sum of what each log gives by itself, as one log's
// rules say. Where neither goes back in time, the merge follows itself
// without overlap, an answer covers every moment either log has one, and
// something covers every moment either log says anything; where both have
// an answer, the later record's counts. Each log read on a thread of its
// own (ThreadedLogStretches) gives the same merge, the same problems and
// the same answer table, spelling by spelling, as LogStretches.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "attribution.h"
#include "log_merge.h"
#include "log_reader.h"
#include "threaded_stretches.h"
#include "time_zone.h"

namespace {

#define Require(condition) RequireAt(condition, #condition, __LINE__)
void RequireAt(bool condition, const char* text, int line) {
  if (condition) return;
  std::fprintf(stderr, "report_merge_fuzz.cpp:%d: invariant broken: %s\n", line, text);
  __builtin_trap();
}

// A stretch with its answer's bytes, so that streams read into different
// answer tables compare.
struct Piece {
  Stretch::Kind kind;
  Timestamp start, end;
  std::string answer;
  int log;
  bool operator==(const Piece& o) const {
    return kind == o.kind && start == o.start && end == o.end && answer == o.answer && log == o.log;
  }
};

struct Stream {
  std::vector<Piece> pieces;
  bool goesBack = false;  // a piece starts before the end of the one before

  void Add(const Stretch& s, const AnswerTable& answers, int log) {
    Require(s.end > s.start);
    Require((s.kind == Stretch::Kind::Answer) == (s.spelling >= 0));
    if (!pieces.empty() && s.start < pieces.back().end) goesBack = true;
    pieces.push_back({s.kind, s.start, s.end, s.spelling >= 0 ? answers.Raw(s.spelling) : std::string(), log});
  }
  Timestamp First() const {
    Timestamp first = INT64_MAX;
    for (const Piece& p : pieces) first = std::min(first, p.start);
    return first;
  }
  Timestamp Latest() const {
    Timestamp latest = INT64_MIN;
    for (const Piece& p : pieces) latest = std::max(latest, p.end);
    return latest;
  }
  // Seconds per kind, and per answer (kind 0, by its bytes).
  std::map<std::pair<int, std::string>, Timestamp> Totals() const {
    std::map<std::pair<int, std::string>, Timestamp> totals;
    for (const Piece& p : pieces) {
      totals[{static_cast<int>(p.kind), ""}] += p.end - p.start;
      if (p.kind == Stretch::Kind::Answer) totals[{0, p.answer}] += p.end - p.start;
    }
    return totals;
  }
};

// The seconds the union of some pieces covers.
Timestamp Covered(std::vector<std::pair<Timestamp, Timestamp>> spans) {
  std::sort(spans.begin(), spans.end());
  Timestamp covered = 0, reached = INT64_MIN;
  for (const auto& [start, end] : spans) {
    Timestamp from = std::max(start, reached);
    if (end > from) covered += end - from;
    reached = std::max(reached, end);
  }
  return covered;
}

std::vector<std::pair<Timestamp, Timestamp>> Spans(const Stream& a, const Stream& b, bool answersOnly) {
  std::vector<std::pair<Timestamp, Timestamp>> spans;
  for (const Stream* s : {&a, &b}) {
    for (const Piece& p : s->pieces) {
      if (!answersOnly || p.kind == Stretch::Kind::Answer) spans.emplace_back(p.start, p.end);
    }
  }
  return spans;
}

class Collect : public StretchSink, public MergedStretchSink {
 public:
  Collect(const AnswerTable& answers, int log) : answers_(answers), log_(log) {}
  void OnStretch(const Stretch& s) override { stream.Add(s, answers_, log_); }
  void OnStretch(const Stretch& s, int log) override { stream.Add(s, answers_, log); }
  Stream stream;

 private:
  const AnswerTable& answers_;
  int log_;
};

std::FILE* Open(std::string& bytes) { return fmemopen(bytes.empty() ? nullptr : &bytes[0], bytes.size(), "rb"); }

// The same spellings in the same order, counted alike, the same groups
// with the same names.
bool SameTable(const AnswerTable& a, const AnswerTable& b) {
  if (a.SpellingCount() != b.SpellingCount() || a.GroupCount() != b.GroupCount()) return false;
  for (int i = 0; i < a.SpellingCount(); ++i) {
    if (a.Raw(i) != b.Raw(i) || a.Records(i) != b.Records(i) || a.GroupOf(i) != b.GroupOf(i)) return false;
  }
  for (int g = 0; g < a.GroupCount(); ++g) {
    if (a.GroupName(g) != b.GroupName(g)) return false;
  }
  return true;
}

bool SameProblems(const Problems& a, const Problems& b) {
  return a.Count() == b.Count() && a.ShownLines() == b.ShownLines();
}

bool SameRead(const ReadOutcome& a, const ReadOutcome& b) {
  return a.lines == b.lines && a.tornBytes == b.tornBytes && a.readError == b.readError;
}

// One log by itself, as the report of one log reads it (`apart`: each
// record's stretch apart).
Stream Alone(std::string bytes, AttributionRules rules, StampClock& clock, int log, bool apart = false) {
  rules.keepRecordsApart = apart;
  AnswerTable answers(AnswerText::Encoding::Auto, Grouping::Answer);
  Problems problems("fuzz");
  Collect collect(answers, log);
  Attribution attribution(rules, collect);
  LogScan scan(clock, answers, problems, attribution);
  scan.LeaveOutAfter(rules.now);
  if (std::FILE* file = Open(bytes)) {
    ReadLines(file, scan, 97);
    std::fclose(file);
  }
  scan.Finish();
  attribution.Finish();
  return collect.stream;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  AttributionRules rules;
  rules.backward = input.ConsumeBool();
  rules.interval = 60 * input.ConsumeIntegralInRange<Timestamp>(1, 24 * 60);
  rules.grace = 60 * input.ConsumeIntegralInRange<Timestamp>(0, 60);
  rules.now = input.ConsumeIntegralInRange<Timestamp>(-4000000000LL, 300000000000LL);
  const int mode = input.ConsumeIntegralInRange<int>(0, 3);  // cut in two, twice, beside an empty log (either side)
  const std::size_t block = input.ConsumeIntegralInRange<std::size_t>(1, 300);
  const double cutAt = input.ConsumeProbability<double>();
  std::string log = input.ConsumeRemainingBytesAsString();

  std::string error;
  std::unique_ptr<TimeZone::Zone> zone = TimeZone::MakeZone("CET-1CEST,M3.5.0,M10.5.0/3", &error);
  Require(zone != nullptr);
  TimeZone::LocalClock clock(*zone);

  std::string first, second;
  switch (mode) {
    case 0: {
      std::size_t cut = static_cast<std::size_t>(cutAt * static_cast<double>(log.size()));
      first = log.substr(0, cut);
      second = log.substr(cut);
      break;
    }
    case 1: first = second = log; break;
    case 2: first = log; break;
    default: second = log; break;
  }
  const Stream a = Alone(first, rules, clock, 0), b = Alone(second, rules, clock, 1);

  AnswerTable answers(AnswerText::Encoding::Auto, Grouping::Answer);
  Problems problemsA("a"), problemsB("b");
  std::FILE* fileA = Open(first);
  std::FILE* fileB = Open(second);
  if (fileA == nullptr || fileB == nullptr) {
    if (fileA != nullptr) std::fclose(fileA);
    if (fileB != nullptr) std::fclose(fileB);
    return 0;
  }
  LogStretches logA(fileA, clock, answers, problemsA, rules, block);
  LogStretches logB(fileB, clock, answers, problemsB, rules, block);
  logA.scan().LeaveOutAfter(rules.now);
  logB.scan().LeaveOutAfter(rules.now);
  Collect merged(answers, -1);
  MergeStretches({&logA, &logB}, rules.backward, merged);
  std::fclose(fileA);
  std::fclose(fileB);
  const Stream& m = merged.stream;

  {
    AnswerTable threadedAnswers(AnswerText::Encoding::Auto, Grouping::Answer);
    Problems threadedA("a"), threadedB("b");
    fileA = Open(first);
    fileB = Open(second);
    Require(fileA != nullptr && fileB != nullptr);
    ThreadedLogStretches tA(fileA, *zone, threadedAnswers, threadedA, rules, block);
    ThreadedLogStretches tB(fileB, *zone, threadedAnswers, threadedB, rules, block);
    tA.scan().LeaveOutAfter(rules.now);
    tB.scan().LeaveOutAfter(rules.now);
    Collect threaded(threadedAnswers, -1);
    MergeStretches({&tA, &tB}, rules.backward, threaded);
    std::fclose(fileA);
    std::fclose(fileB);
    Require(threaded.stream.pieces == m.pieces);
    Require(SameTable(answers, threadedAnswers));
    Require(SameProblems(problemsA, threadedA) && SameProblems(problemsB, threadedB));
    Require(SameRead(logA.read(), tA.read()) && SameRead(logB.read(), tB.read()));
    Require(logA.scan().records() == tA.scan().records() && logB.scan().records() == tB.scan().records());
  }

  for (const Piece& p : m.pieces) Require(p.end <= rules.now && (p.log == 0 || p.log == 1));
  if (mode == 1) Require(m.pieces == a.pieces);  // with itself: the first log's, as one log gives them
  if (mode == 2) Require(m.pieces == a.pieces);
  if (mode == 3) Require(m.pieces == b.pieces);

  if (a.pieces.empty() || b.pieces.empty() || a.Latest() <= b.First() || b.Latest() <= a.First()) {
    // Apart in time: the single-log totals, added.
    std::map<std::pair<int, std::string>, Timestamp> sum = a.Totals();
    for (const auto& [key, seconds] : b.Totals()) sum[key] += seconds;
    Require(m.Totals() == sum);
  }
  if (!a.goesBack && !b.goesBack) {
    for (std::size_t i = 1; i < m.pieces.size(); ++i) Require(m.pieces[i].start >= m.pieces[i - 1].end);
    std::vector<std::pair<Timestamp, Timestamp>> answered;
    for (const Piece& p : m.pieces) {
      if (p.kind == Stretch::Kind::Answer) answered.emplace_back(p.start, p.end);
    }
    Require(Covered(answered) == Covered(Spans(a, b, true)));
    Require(Covered(Spans(m, Stream{}, false)) == Covered(Spans(a, b, false)));

    // Where both logs have an answer, the merged one is that of the later
    // record (at one stamp, the first log's).
    const Stream apart[2] = {Alone(first, rules, clock, 0, true), Alone(second, rules, clock, 1, true)};
    auto stamp = [&](const Piece& p) { return rules.backward ? p.end : p.start; };
    for (const Piece& p : m.pieces) {
      if (p.kind != Stretch::Kind::Answer) continue;
      const int other = 1 - p.log;
      for (const Piece& r : apart[p.log].pieces) {
        if (r.kind != Stretch::Kind::Answer || r.end <= p.start || r.start >= p.end) continue;
        Require(r.answer == p.answer);
        for (const Piece& q : apart[other].pieces) {
          if (q.kind != Stretch::Kind::Answer) continue;
          if (q.end <= std::max(p.start, r.start) || q.start >= std::min(p.end, r.end)) continue;
          Require(stamp(r) > stamp(q) || (stamp(r) == stamp(q) && p.log == 0));
        }
      }
    }
  }
  return 0;
}
