#include "parallel_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record_trace.h"
#include "test_support.h"
#include "time_zone.h"

namespace {

std::string Scan(const std::string& path, int workers, std::size_t block) {
  std::unique_ptr<TimeZone::Zone> zone = TimeZone::ZoneOfRule([] {
    TimeZone::Rule rule;
    TimeZone::ParseRule("CET-1CEST,M3.5.0,M10.5.0/3", &rule);
    return rule;
  }());
  TimeZone::LocalClock clock(*zone);
  AnswerTable answers(AnswerText::Encoding::Auto, Grouping::Answer);
  Problems problems("log");
  RecordTrace trace(answers);
  LogScan scan(clock, answers, problems, trace);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ReadOutcome outcome = workers < 0 ? ReadLines(file, scan, block) : ScanLog(file, scan, workers, block);
  std::fclose(file);
  scan.Finish();
  std::string shown = problems.Count() > 0 ? std::to_string(problems.Count()) + " problems\n" : "";
  return trace.text + shown + "lines " + std::to_string(outcome.lines) + " torn " + std::to_string(outcome.tornBytes);
}

// The scan on several threads hands on exactly what the plain one does,
// for every kind of line and wherever the blocks' bounds fall.
TEST(ParallelScanTest, GivesWhatThePlainScanGives) {
  std::string log = "\xEF\xBB\xBFMon Dec 21 09:00:00 2026\tMail\r\n";
  for (int i = 0; i < 300; ++i) {
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "Tue Dec 22 %02d:%02d:00 2026\t", 8 + i / 60, i % 60);
    log += stamp + std::string(i % 3 == 0 ? "Programming" : i % 3 == 1 ? "K\xE4se" : "-quit-") +
           (i % 3 == 2 ? "\r\n\r\n" : i % 2 ? "\n" : "\r\n");
    if (i % 50 == 7) log += "not a record\r\n";
    if (i % 97 == 3) log += std::string(10000, 'x') + "\r\n";  // overlong
    if (i % 71 == 5) log += "Sun Oct 25 02:30:00 2026\tbackwards\r\n";
    // Away and pause markers, and their texts typed as answers (no empty line after).
    if (i % 13 == 4) log += stamp + std::string(i % 2 ? "-away-\r\n\r\n" : "-away-\r\n");
    if (i % 17 == 6) log += stamp + std::string(i % 2 ? "-paused-\n\n" : "-paused-\r\n");
  }
  log += "Wed Dec 23 09:00:00 2026\tlast\r\nWed Dec 23 09:0";  // torn
  test_support::ScratchDir dir;
  std::string path = dir.File("log");
  test_support::WriteBytes(path, log);

  std::string plain = Scan(path, -1, kReadBlock);
  ASSERT_NE(plain.find("torn 15"), std::string::npos) << plain;
  ASSERT_NE(plain.find("problems"), std::string::npos) << plain;
  for (int workers : {1, 2, 3}) {
    for (std::size_t block : {std::size_t{1}, std::size_t{5}, std::size_t{64}, std::size_t{4096}, kReadBlock}) {
      SCOPED_TRACE(std::to_string(workers) + " workers, blocks of " + std::to_string(block));
      std::string parallel = Scan(path, workers, block);
      // Where they differ, not the whole trace.
      std::size_t at = 0;
      while (at < plain.size() && at < parallel.size() && plain[at] == parallel[at]) ++at;
      EXPECT_EQ(parallel.substr(at > 40 ? at - 40 : 0, 160), plain.substr(at > 40 ? at - 40 : 0, 160));
    }
  }
}

TEST(ParallelScanTest, EmptyAndTinyLogs) {
  test_support::ScratchDir dir;
  for (const std::string& bytes : {std::string(), std::string("\x1A"), std::string("x"), std::string("\n"),
                                   std::string(5000, 'y')}) {
    std::string path = dir.File("log");
    test_support::WriteBytes(path, bytes);
    EXPECT_EQ(Scan(path, 2, 3), Scan(path, -1, kReadBlock)) << bytes.size() << " bytes";
  }
}

}  // namespace
