// One diary over several machines: each machine writes its own log, and
// their stretches are merged into one stream in which every moment counts
// once.
//
// Each log is attributed by itself (attribution.h), so its quit, away and
// pause markers speak only for its own machine. At each moment the merge
// takes what the logs say then:
//  - an answer, where any log has one: one machine's answer outweighs
//    another's unanswered, away, paused or not-running time. Where several
//    have one, the later record wins (forwards: the stamp the answer's time
//    starts at; backwards: the one it ends at); at the same stamp, the log
//    named first;
//  - else, of what the logs say, unanswered before paused before away
//    before not running: a machine that asked and got no answer says more
//    about its user than one told not to ask, one that saw no input, or one
//    not running;
//  - nothing where no log says anything (before its first record, after its
//    last stretch).
// So where the logs do not overlap in time, each log's stretches come out as
// they are, and every total is what the logs give one by one.
//
// Where a log goes back in time, the merge goes back with it, as the report
// of one log does: that log's stretches count from their own stamps, against
// what the other logs have not handed over yet; time already passed may be
// counted twice.
//
// Streaming: the stretches of each log are pulled one at a time
// (StretchSource), so memory holds one stretch per log (and a block of each
// log being read, LogStretches), however long the logs are. The merged
// stretches of consecutive records of the same spelling from the same log
// come out as one, as from one Attribution.
//
// Who calls what: one StretchSource per log (a LogStretches over its file,
// sharing the caller's answer table, each with its own Problems), then
// MergeStretches once: it pulls every source to its end and calls the sink
// on the calling thread. A LogStretches' scan() takes LeaveOutAfter before
// the merge; its read() and scan().records() are complete after it.
#pragma once
#include <cstdio>
#include <deque>
#include <vector>

#include "attribution.h"
#include "log_reader.h"

// One log's stretches in its order, each record's apart (the rule above
// compares records): an Attribution with keepRecordsApart.
class StretchSource {
 public:
  virtual ~StretchSource() = default;
  // False when the log has no more.
  virtual bool Next(Stretch* stretch) = 0;
};

class MergedStretchSink {
 public:
  virtual ~MergedStretchSink() = default;
  // `log`: the index of the log it came from in the merge's list (for time
  // other than answers, one of the logs that said so).
  virtual void OnStretch(const Stretch& stretch, int log) = 0;
};

// Pulls every source to its end and hands `sink` the merged stretches.
// `backward`: the logs were attributed backwards.
void MergeStretches(const std::vector<StretchSource*>& logs, bool backward, MergedStretchSink& sink);

// The stretches of one log file, read a block at a time as they are pulled:
// lines, records (a LogScan of its own into the caller's answer table and
// problems) and stretches under `rules`.
class LogStretches : public StretchSource {
 public:
  LogStretches(std::FILE* file, StampClock& clock, AnswerTable& answers, Problems& problems,
               const AttributionRules& rules, std::size_t block = kBlock);
  bool Next(Stretch* stretch) override;
  LogScan& scan() { return scan_; }
  // Complete once Next has returned false.
  const ReadOutcome& read() const { return reader_.outcome(); }

  static constexpr std::size_t kBlock = 1 << 16;
  // `rules` with each record's stretch apart, as the merge compares records.
  static AttributionRules Apart(AttributionRules rules) {
    rules.keepRecordsApart = true;
    return rules;
  }

 private:
  class Queue : public StretchSink {
   public:
    void OnStretch(const Stretch& s) override { stretches.push_back(s); }
    std::deque<Stretch> stretches;
  };
  Queue queue_;
  Attribution attribution_;
  LogScan scan_;
  LineReader reader_;
  bool finished_ = false;
};
