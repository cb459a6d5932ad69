#include "threaded_stretches.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "test_support.h"
#include "time_zone.h"

namespace {

std::unique_ptr<TimeZone::Zone> Zone() {
  TimeZone::Rule rule;
  TimeZone::ParseRule("CET-1CEST,M3.5.0,M10.5.0/3", &rule);
  return TimeZone::ZoneOfRule(rule);
}

// A log of `count` records every five minutes from `from` (seconds after
// Dec 10 2026, 00:00), `spelling` giving each record's answer; with away
// markers, their text typed as an answer, and lines that are no record.
std::string Log(int from, int count, std::string (*spelling)(int)) {
  std::string log;
  for (int i = 0; i < count; ++i) {
    std::time_t at = 1796860800 + from + static_cast<std::time_t>(i) * 300;
    char stamp[40];
    std::strftime(stamp, sizeof stamp, "%a %b %d %H:%M:%S %Y\t", std::gmtime(&at));
    log += stamp + (i % 97 == 5 ? std::string("-away-\n\n") : i % 89 == 7 ? "-away-\n" : spelling(i) + "\n");
    if (i % 101 == 3) log += "not a record\n";
  }
  return log;
}

// "<log> <kind> <spelling> <start>-<end>" a line each, then the answer
// table: each spelling in its order, its count, its group and the group's
// name; then each log's problems, records and lines.
class Trace : public MergedStretchSink {
 public:
  void OnStretch(const Stretch& s, int log) override {
    text += std::to_string(log) + " " + std::to_string(static_cast<int>(s.kind)) + " " + std::to_string(s.spelling) +
            " " + std::to_string(s.start) + "-" + std::to_string(s.end) + "\n";
  }
  std::string text;
};

template <class Source>
std::string Merge(const std::string& first, const std::string& second, std::size_t block, bool backward) {
  test_support::ScratchDir dir;
  const std::string paths[2] = {dir.File("a.log"), dir.File("b.log")};
  test_support::WriteBytes(paths[0], first);
  test_support::WriteBytes(paths[1], second);
  std::unique_ptr<TimeZone::Zone> zone = Zone();
  AnswerTable answers(AnswerText::Encoding::Auto, Grouping::Answer);
  AttributionRules rules;
  rules.backward = backward;
  rules.interval = 600;
  Problems problems[2] = {Problems("a"), Problems("b")};
  std::FILE* files[2];
  std::vector<std::unique_ptr<Source>> logs;
  std::vector<std::unique_ptr<StampClock>> clocks;
  std::vector<StretchSource*> sources;
  for (int i = 0; i < 2; ++i) {
    files[i] = std::fopen(paths[i].c_str(), "rb");
    if constexpr (std::is_same_v<Source, LogStretches>) {
      clocks.push_back(std::make_unique<TimeZone::LocalClock>(*zone));
      logs.push_back(std::make_unique<Source>(files[i], *clocks.back(), answers, problems[i], rules, block));
    } else {
      logs.push_back(std::make_unique<Source>(files[i], *zone, answers,
                                              problems[i], rules, block));
    }
    logs.back()->scan().LeaveOutAfter(1796860800 + 2000000);
    sources.push_back(logs.back().get());
  }
  Trace trace;
  MergeStretches(sources, backward, trace);
  std::string text = trace.text;
  for (int i = 0; i < answers.SpellingCount(); ++i) {
    text += "spelling " + std::to_string(i) + " '" + answers.Raw(i) + "' " + std::to_string(answers.Records(i)) +
            " group " + std::to_string(answers.GroupOf(i)) + " '" + answers.GroupName(answers.GroupOf(i)) + "'\n";
  }
  for (int i = 0; i < 2; ++i) {
    for (const std::string& line : problems[i].ShownLines()) text += line + "\n";
    text += std::to_string(problems[i].Count()) + " problems, " + std::to_string(logs[i]->scan().records()) +
            " records, " + std::to_string(logs[i]->read().lines) + " lines\n";
    std::fclose(files[i]);
  }
  return text;
}

std::string Upper(int i) { return "Task " + std::to_string(i * 7 % 53); }
std::string Lower(int i) { return (i % 3 ? "task " : "TASK ") + std::to_string(i * 5 % 61); }

// Each log read on its own thread gives the merge what LogStretches gives,
// and the shared table the same spellings in the same order (so the same
// group names): over logs side by side in time, one after the other, one
// beside an empty log, with blocks small and large and more stretches than
// a batch holds.
TEST(ThreadedLogStretchesTest, GivesWhatLogStretchesGives) {
  struct Case {
    const char* name;
    std::string first, second;
  };
  const Case cases[] = {
      {"side by side", Log(0, 6000, Upper), Log(150, 5000, Lower)},
      {"one after the other", Log(0, 3000, Upper), Log(3000 * 300, 3000, Lower)},
      {"the second first", Log(3000 * 300, 3000, Upper), Log(0, 3000, Lower)},
      {"beside an empty log", Log(0, 5000, Upper), ""},
  };
  for (const Case& c : cases) {
    for (std::size_t block : {std::size_t{7}, std::size_t{4096}, LogStretches::kBlock}) {
      for (bool backward : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(block) + (backward ? ", backwards" : ""));
        std::string plain = Merge<LogStretches>(c.first, c.second, block, backward);
        ASSERT_NE(plain.find(" problems, "), std::string::npos);
        std::string threaded = Merge<ThreadedLogStretches>(c.first, c.second, block, backward);
        if (threaded == plain) continue;
        std::size_t at = 0;
        while (at < plain.size() && at < threaded.size() && plain[at] == threaded[at]) ++at;
        ADD_FAILURE() << "first difference at " << at << ":\n"
                      << threaded.substr(at > 200 ? at - 200 : 0, 400) << "\n---- LogStretches:\n"
                      << plain.substr(at > 200 ? at - 200 : 0, 400);
      }
    }
  }
}

// Left before its end, a log's thread stops and is joined.
TEST(ThreadedLogStretchesTest, StopsWhenLeftEarly) {
  test_support::ScratchDir dir;
  std::string path = dir.File("a.log");
  test_support::WriteBytes(path, Log(0, 20000, Upper));
  std::unique_ptr<TimeZone::Zone> zone = Zone();
  AnswerTable answers(AnswerText::Encoding::Auto, Grouping::Answer);
  Problems problems("a");
  std::FILE* file = std::fopen(path.c_str(), "rb");
  for (int pulled : {0, 1, 5000}) {
    std::rewind(file);
    ThreadedLogStretches log(file, *zone, answers, problems,
                             AttributionRules{}, 64);
    Stretch s;
    for (int i = 0; i < pulled; ++i) ASSERT_TRUE(log.Next(&s));
  }
  std::fclose(file);
}

}  // namespace
