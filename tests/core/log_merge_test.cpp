/*
 * Checks how the time stretches of several logs are merged into one stream. Each log's records are
 * turned into stretches while its source object is built; MergeStretches then pulls from the
 * sources and pushes what wins to a sink that writes it as text for comparison. A source's read
 * position only moves forward, so each one serves a single merge.
 */
#include "log_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Record Answer(Timestamp at, int spelling) { return {Record::Kind::Answer, at, spelling, 0}; }
// Markers carry no answer, hence spelling -1; the trace prints a spelling only from 0 up.
Record Quit(Timestamp at) { return {Record::Kind::QuitMarker, at, -1, 0}; }
Record Away(Timestamp at) { return {Record::Kind::AwayMarker, at, -1, 0}; }
Record Paused(Timestamp at) { return {Record::Kind::PausedMarker, at, -1, 0}; }

// One log's records as the merge gets them: attributed by themselves, each
// record's stretch apart.
class Records : public StretchSource, public StretchSink {
 public:
  Records(const std::vector<Record>& records, AttributionRules rules) {
    // Set on a copy of the rules, so the caller's stay as they were. Joined stretches would hide
    // where a record starts: in the first case below, log 0 takes over again at 1800 only because
    // its second record, of the same spelling as the first, is still a stretch of its own.
    rules.keepRecordsApart = true;
    Attribution attribution(rules, *this);
    for (const Record& r : records) attribution.OnRecord(r);
    // The last record has no later one to end it, so its stretch is settled here: Answer(9000, 0)
    // gets its hour and ends at 12600.
    attribution.Finish();
  }
  void OnStretch(const Stretch& s) override { stretches_.push_back(s); }
  bool Next(Stretch* s) override {
    if (next_ == stretches_.size()) return false;
    *s = stretches_[next_++];
    return true;
  }

 private:
  std::vector<Stretch> stretches_;
  std::size_t next_ = 0;
};

// "<log> <kind> [spelling] <start>-<end>", a line each.
class Trace : public MergedStretchSink {
 public:
  // Does no joining of its own, so one line "1 answer 1 1000-3000" for records at 1000 and 2000
  // shows that the merge joined them.
  void OnStretch(const Stretch& s, int log) override {
    const char* kind = s.kind == Stretch::Kind::Answer       ? "answer"
                       : s.kind == Stretch::Kind::Unanswered ? "unanswered"
                       : s.kind == Stretch::Kind::Away       ? "away"
                       : s.kind == Stretch::Kind::Paused     ? "paused"
                                                             : "off";
    text += std::to_string(log) + " " + kind + (s.spelling >= 0 ? " " + std::to_string(s.spelling) : "") + " " +
            std::to_string(s.start) + "-" + std::to_string(s.end) + "\n";
  }
  std::string text;
};

struct MergeCase {
  const char* name;
  // False lets an answer's time run on from its stamp, true lets it run up to the stamp.
  bool backward;
  std::vector<Record> first, second;
  std::string merged;
};

// Interval an hour, grace five minutes: an answer covers at most 1:05.
TEST(LogMergeTest, TwoLogsBecomeOneStream) {
  // Serves as both logs in one case: at equal stamps the first log wins, so the result carries log
  // 0 throughout.
  const std::vector<Record> kDay = {Answer(0, 0), Answer(1800, 1), Quit(2400), Answer(9000, 0)};
  const std::string kDayAlone = "0 answer 0 0-1800\n0 answer 1 1800-2400\n0 off 2400-9000\n0 answer 0 9000-12600\n";
  const MergeCase cases[] = {
      {"overlapping answers: the later record wins, record by record",
       false,
       {Answer(0, 0), Answer(1800, 0), Quit(3000)},
       {Answer(1000, 1), Quit(2400)},
       "0 answer 0 0-1000\n1 answer 1 1000-1800\n0 answer 0 1800-3000\n"},
      {"an answer against unanswered time: the answer",
       false,
       {Answer(0, 0), Answer(7200, 0)},
       {Answer(5000, 1), Quit(6000)},
       "0 answer 0 0-3900\n0 unanswered 3900-5000\n1 answer 1 5000-6000\n0 unanswered 6000-7200\n"
       "0 answer 0 7200-10800\n"},
      {"quit on one machine only: the other's answers, joined as from one log",
       false,
       {Answer(0, 0), Quit(600), Answer(5000, 0)},
       {Answer(1000, 1), Answer(2000, 1), Quit(3000)},
       "0 answer 0 0-600\n0 off 600-1000\n1 answer 1 1000-3000\n0 off 3000-5000\n0 answer 0 5000-8600\n"},
      {"away on one machine only: the other's answer counts",
       false,
       {Answer(0, 0), Away(1200), Answer(4000, 0)},
       {Answer(2000, 1), Quit(2600)},
       "0 answer 0 0-1200\n0 away 1200-2000\n1 answer 1 2000-2600\n0 away 2600-4000\n0 answer 0 4000-7600\n"},
      {"away against unanswered: unanswered; answers at one stamp: the first log",
       false,
       {Answer(0, 0), Away(1200), Answer(9000, 0)},
       {Answer(0, 1), Answer(8000, 1)},
       "0 answer 0 0-1200\n1 answer 1 1200-3900\n1 unanswered 3900-8000\n1 answer 1 8000-9000\n"
       "0 answer 0 9000-12600\n"},
      {"paused before away before not running",
       false,
       {Paused(0), Answer(3000, 0)},
       {Away(0), Quit(1000), Answer(5000, 1)},
       "0 paused 0-3000\n0 answer 0 3000-5000\n1 answer 1 5000-8600\n"},
      {"away before not running", false, {Quit(0), Answer(3000, 0)}, {Away(0), Answer(2000, 1)},
       "1 away 0-2000\n1 answer 1 2000-3000\n0 answer 0 3000-6600\n"},
      {"identical logs: as the one log", false, kDay, kDay, kDayAlone},
      {"one empty log: as the other alone", false, kDay, {}, kDayAlone},
      {"the empty log first: the same, from the second",
       false,
       {},
       kDay,
       "1 answer 0 0-1800\n1 answer 1 1800-2400\n1 off 2400-9000\n1 answer 0 9000-12600\n"},
      {"not overlapping in time: each log as it is, nothing between them",
       false,
       {Answer(0, 0), Quit(1000)},
       {Answer(5000, 1), Away(5600), Answer(6000, 1)},
       "0 answer 0 0-1000\n1 answer 1 5000-5600\n1 away 5600-6000\n1 answer 1 6000-9600\n"},
      {"a clock going back in one log: it counts again from its own stamp, against the rest of the other",
       false,
       {Answer(0, 0), Answer(3000, 0), Answer(2000, 1)},
       {Answer(1000, 2), Answer(2500, 2), Quit(4000)},
       "0 answer 0 0-1000\n1 answer 2 1000-3000\n0 answer 1 2000-3000\n1 answer 2 3000-4000\n"
       "0 answer 1 4000-5600\n"},
      {"backwards: the later record is the one an answer's time ends at",
       true,
       {Answer(0, 0), Answer(3000, 0)},
       {Answer(1000, 1), Answer(4000, 1)},
       "0 answer 0 0-1000\n1 answer 1 1000-4000\n"},
  };
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.name);
    AttributionRules rules;
    rules.backward = c.backward;
    // Built anew for each case and kept until the merge is done, since the merge gets only their
    // addresses.
    Records first(c.first, rules), second(c.second, rules);
    Trace trace;
    // The direction must match the one used for attribution. In the backward case log 0's answer
    // covers 0-3000 and belongs to stamp 3000, log 1's covers 1000-4000 and belongs to stamp 4000,
    // so log 1 wins from 1000 on. A source's place in this list is the log number in the trace.
    MergeStretches({&first, &second}, c.backward, trace);
    EXPECT_EQ(trace.text, c.merged);
  }
}

// With no source at all the sink must not be called even once.
TEST(LogMergeTest, NoLogsNothing) {
  Trace trace;
  MergeStretches({}, false, trace);
  EXPECT_EQ(trace.text, "");
}

}  // namespace
