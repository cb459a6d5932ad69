#include "attribution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Trace : public StretchSink {
 public:
  void OnStretch(const Stretch& s) override {
    const char* kind = s.kind == Stretch::Kind::Answer ? "answer" : s.kind == Stretch::Kind::Unanswered ? "unanswered" : "off";
    text += std::string(kind) + (s.spelling >= 0 ? " " + std::to_string(s.spelling) : "") + " " +
            std::to_string(s.start) + "-" + std::to_string(s.end) + "\n";
  }
  std::string text;
};

Record Answer(Timestamp at, int spelling) { return {Record::Kind::Answer, at, spelling, 0}; }
Record Quit(Timestamp at) { return {Record::Kind::QuitMarker, at, -1, 0}; }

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
  };
  for (const AttributionCase& c : cases) {
    SCOPED_TRACE(c.name);
    AttributionRules rules;
    rules.backward = c.backward;
    rules.now = c.now;
    Trace trace;
    Attribution attribution(rules, trace);
    for (const Record& r : c.records) attribution.OnRecord(r);
    attribution.Finish();
    EXPECT_EQ(trace.text, c.stretches);
  }
}

}  // namespace
