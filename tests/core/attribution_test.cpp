/*
 * Feeds short record logs through Attribution and compares the stretches of time it reports with
 * an expected text. Each row sets the direction and the current time in AttributionRules, passes
 * its records to OnRecord in table order and then calls Finish; Trace, the sink, turns every
 * reported stretch into one line. The lines are compared as one string, so the order, the borders
 * and the merging of stretches are all checked. Times are in seconds.
 */
#include "attribution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes the kind, the spelling unless it is negative, and start-end, in the order of the calls:
// "answer 0 0-1800" for an answer, "unanswered 3900-7200" for a gap.
class Trace : public StretchSink {
 public:
  void OnStretch(const Stretch& s) override {
    // Off is the fallback, so a kind added to the enum later would print as off until it gets its
    // own branch.
    const char* kind = s.kind == Stretch::Kind::Answer       ? "answer"
                       : s.kind == Stretch::Kind::Unanswered ? "unanswered"
                       : s.kind == Stretch::Kind::Away       ? "away"
                       : s.kind == Stretch::Kind::Paused     ? "paused"
                                                             : "off";
    text += std::string(kind) + (s.spelling >= 0 ? " " + std::to_string(s.spelling) : "") + " " +
            std::to_string(s.start) + "-" + std::to_string(s.end) + "\n";
  }
  std::string text;
};

Record Answer(Timestamp at, int spelling) { return {Record::Kind::Answer, at, spelling, 0}; }
// Markers carry -1 where an answer has its spelling. The braces fill Record by position, so these
// helpers depend on the order of its members.
Record Quit(Timestamp at) { return {Record::Kind::QuitMarker, at, -1, 0}; }
Record Away(Timestamp at) { return {Record::Kind::AwayMarker, at, -1, 0}; }
// Unlike an answer, a marker's time has no cap: a pause at 600 with the next record at 90000 is
// one stretch of 89400 seconds.
Record Paused(Timestamp at) { return {Record::Kind::PausedMarker, at, -1, 0}; }
// Forwards, the answer that the away marker cut off goes on from this stamp with a fresh cap: back
// at 1800 and the next record at 9000 give 1800-5700, then unanswered. A quit or pause marker
// between the answer and the away marker drops that answer, and the time after back is unanswered.
Record Back(Timestamp at) { return {Record::Kind::BackMarker, at, -1, 0}; }

struct AttributionCase {
  const char* name;
  bool backward;
  Timestamp now;
  std::vector<Record> records;
  std::string stretches;
};

// Interval an hour, grace five minutes: an answer covers at most 1:05.
TEST(AttributionTest, RecordsBecomeStretches) {
  const Timestamp kNever = INT64_MAX;
  // Forwards, an answer at 0 with the next at 7200 ends at 3600 + 300 = 3900, and 3900-7200 is
  // unanswered. The last answer gets the interval without the grace, 7200-10800, as no record
  // follows. A record stamped earlier than the one before it leaves that one no time: after
  // answers at 1000 and then 500, only the second is reported.
  const AttributionCase cases[] = {
      {"forwards: to the next record, the last for an interval", false, kNever, {Answer(0, 0), Answer(1800, 1)},
       "answer 0 0-1800\nanswer 1 1800-5400\n"},
      {"forwards: at most interval and grace, the rest unanswered", false, kNever, {Answer(0, 0), Answer(7200, 1)},
       "answer 0 0-3900\nunanswered 3900-7200\nanswer 1 7200-10800\n"},
      {"after a quit marker: not running", false, kNever, {Answer(0, 0), Quit(1800), Answer(5000, 1)},
       "answer 0 0-1800\noff 1800-5000\nanswer 1 5000-8600\n"},
      {"backwards: since the previous record", true, kNever, {Answer(0, 0), Answer(1800, 1)}, "answer 1 0-1800\n"},
      {"backwards: at most interval and grace", true, kNever, {Answer(0, 0), Answer(7200, 1)},
       "unanswered 0-3300\nanswer 1 3300-7200\n"},
      {"backwards: no answer tells the time before a quit marker", true, kNever, {Answer(0, 0), Quit(1800)},
       "unanswered 0-1800\n"},
      {"never past now", false, 2000, {Answer(0, 0), Answer(1800, 1)}, "answer 0 0-1800\nanswer 1 1800-2000\n"},
      {"the same spelling again is one stretch", false, kNever, {Answer(0, 0), Answer(1800, 0)}, "answer 0 0-5400\n"},
      {"going back: nothing up to it, then from its own stamp", false, kNever, {Answer(1000, 0), Answer(500, 1)},
       "answer 1 500-4100\n"},
      {"a quit marker last: nothing after it", false, kNever, {Answer(0, 0), Quit(600)}, "answer 0 0-600\n"},
      {"no records", false, kNever, {}, ""},
      // Away and paused time: a marker ends the answer before it, and its
      // time runs to the next record, which no answer's time runs into.
      {"away in the middle: the answer ends at the marker", false, kNever,
       {Answer(0, 0), Away(1200), Answer(4000, 1)}, "answer 0 0-1200\naway 1200-4000\nanswer 1 4000-7600\n"},
      {"away long after the answer: capped, then unanswered, then away", false, kNever,
       {Answer(0, 0), Away(5000), Answer(9000, 0)},
       "answer 0 0-3900\nunanswered 3900-5000\naway 5000-9000\nanswer 0 9000-12600\n"},
      {"a pause up to the next answer", false, kNever, {Answer(0, 0), Paused(600), Answer(90000, 1)},
       "answer 0 0-600\npaused 600-90000\nanswer 1 90000-93600\n"},
      {"a pause last: nothing after it", false, kNever, {Answer(0, 0), Paused(600)}, "answer 0 0-600\n"},
      {"away, then a pause, then quit: each to the next record", false, kNever,
       {Answer(0, 0), Away(100), Paused(700), Quit(900), Answer(1000, 0)},
       "answer 0 0-100\naway 100-700\npaused 700-900\noff 900-1000\nanswer 0 1000-4600\n"},
      {"away never past now", false, 3000, {Answer(0, 0), Away(1000), Answer(5000, 1)},
       "answer 0 0-1000\naway 1000-3000\n"},
      {"backwards: the answer on return covers nothing of the away time", true, kNever,
       {Answer(0, 0), Answer(600, 0), Away(1200), Answer(4000, 1)},
       "answer 0 0-600\nunanswered 600-1200\naway 1200-4000\n"},
      {"backwards: a pause up to the next answer", true, kNever, {Answer(0, 0), Paused(600), Answer(900, 1)},
       "unanswered 0-600\npaused 600-900\n"},
      {"going back: an away marker before the answer", false, kNever, {Answer(1000, 0), Away(500), Answer(800, 1)},
       "away 500-800\nanswer 1 800-4400\n"},
      // Back before the interval ran out: the away time ends at the back
      // marker, and the answer from before the away goes on from there.
      {"back: the answer goes on to the next record", false, kNever,
       {Answer(0, 0), Away(600), Back(1800), Answer(3000, 1)},
       "answer 0 0-600\naway 600-1800\nanswer 0 1800-3000\nanswer 1 3000-6600\n"},
      {"back: capped by interval and grace from the back stamp", false, kNever,
       {Answer(0, 0), Away(600), Back(1800), Answer(9000, 1)},
       "answer 0 0-600\naway 600-1800\nanswer 0 1800-5700\nunanswered 5700-9000\nanswer 1 9000-12600\n"},
      {"back last: the answer for an interval from it", false, kNever, {Answer(0, 0), Away(600), Back(1800)},
       "answer 0 0-600\naway 600-1800\nanswer 0 1800-5400\n"},
      {"back after an answer long capped: it goes on all the same", false, kNever,
       {Answer(0, 0), Away(5000), Back(6000), Answer(6600, 1)},
       "answer 0 0-3900\nunanswered 3900-5000\naway 5000-6000\nanswer 0 6000-6600\nanswer 1 6600-10200\n"},
      {"back after a quit marker: unanswered", false, kNever,
       {Answer(0, 0), Quit(300), Away(600), Back(1800), Answer(3000, 1)},
       "answer 0 0-300\noff 300-600\naway 600-1800\nunanswered 1800-3000\nanswer 1 3000-6600\n"},
      {"back at the log's start: unanswered, and nothing after it last", false, kNever, {Away(0), Back(600)},
       "away 0-600\n"},
      {"back at the log's start, then an answer", false, kNever, {Away(0), Back(600), Answer(900, 0)},
       "away 0-600\nunanswered 600-900\nanswer 0 900-4500\n"},
      {"back after a pause: unanswered", false, kNever, {Answer(0, 0), Paused(300), Away(600), Back(900), Answer(1000, 0)},
       "answer 0 0-300\npaused 300-600\naway 600-900\nunanswered 900-1000\nanswer 0 1000-4600\n"},
      {"back twice: the same answer again", false, kNever,
       {Answer(0, 0), Away(600), Back(900), Away(1200), Back(1500), Answer(2000, 1)},
       "answer 0 0-600\naway 600-900\nanswer 0 900-1200\naway 1200-1500\nanswer 0 1500-2000\n"
       "answer 1 2000-5600\n"},
      {"back never past now", false, 2000, {Answer(0, 0), Away(600), Back(1800)},
       "answer 0 0-600\naway 600-1800\nanswer 0 1800-2000\n"},
      {"backwards: back is a boundary, the next answer covers the time since", true, kNever,
       {Answer(0, 0), Away(600), Back(1800), Answer(3000, 1)}, "unanswered 0-600\naway 600-1800\nanswer 1 1800-3000\n"},
      {"backwards: since back, at most interval and grace", true, kNever,
       {Answer(0, 0), Away(600), Back(1800), Answer(9000, 1)},
       "unanswered 0-600\naway 600-1800\nunanswered 1800-5100\nanswer 1 5100-9000\n"},
      {"backwards: back last tells nothing after it", true, kNever, {Answer(0, 0), Away(600), Back(1800)},
       "unanswered 0-600\naway 600-1800\n"},
      {"going back: a back marker before the away marker", false, kNever,
       {Answer(0, 0), Away(1000), Back(500), Answer(800, 1)}, "answer 0 0-1000\nanswer 0 500-800\nanswer 1 800-4400\n"},
  };
  for (const AttributionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Interval and grace are not set here; the expected numbers rest on the defaults in
    // AttributionRules.
    AttributionRules rules;
    // Backwards, an answer covers the time before its own stamp, so the first record of a log has
    // nothing to cover. The cap then leaves the gap at the start: with answers at 0 and 7200 the
    // second begins at 7200 - 3900 = 3300.
    rules.backward = c.backward;
    // An answer at 1800 would run to 5400, but a now of 2000 ends it there; a record stamped after
    // now adds no stretch of its own.
    rules.now = c.now;
    Trace trace;
    Attribution attribution(rules, trace);
    // The records are not sorted first: the going-back rows need a stamp earlier than the one
    // before it.
    for (const Record& r : c.records) attribution.OnRecord(r);
    attribution.Finish();
    // Touching stretches of one spelling must arrive merged: 0-1800 and 1800-5400 in two lines
    // would fail where 0-5400 is expected.
    EXPECT_EQ(trace.text, c.stretches);
  }
}

}  // namespace
