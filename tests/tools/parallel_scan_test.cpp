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
  // Odd numbers of workers without the zone, even ones with it (the
  // workers then read the stamps' moments, as the report has them do).
  ReadOutcome outcome = workers < 0       ? ReadLines(file, scan, block)
                        : workers % 2 == 1 ? ScanLog(file, scan, workers, block)
                                           : ScanLog(file, scan, *zone, workers, block);
  std::fclose(file);
  scan.Finish();
  std::string shown = problems.Count() > 0 ? std::to_string(problems.Count()) + " problems\n" : "";
  // The answer table as the scan left it: its spellings in the order first
  // seen, and each group's name, which goes by how often each was logged.
  std::string table;
  for (int i = 0; i < answers.SpellingCount(); ++i) {
    table += "spelling " + std::to_string(i) + " '" + answers.Raw(i) + "' group " +
             std::to_string(answers.GroupOf(i)) + " '" + answers.GroupName(answers.GroupOf(i)) + "'\n";
  }
  return trace.text + shown + table + "lines " + std::to_string(outcome.lines) + " torn " +
         std::to_string(outcome.tornBytes);
}

// Where they differ, not the whole trace.
void ExpectSame(const std::string& parallel, const std::string& plain) {
  std::size_t at = 0;
  while (at < plain.size() && at < parallel.size() && plain[at] == parallel[at]) ++at;
  EXPECT_EQ(parallel.substr(at > 40 ? at - 40 : 0, 160), plain.substr(at > 40 ? at - 40 : 0, 160));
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
      ExpectSame(Scan(path, workers, block), plain);
    }
  }
}

// Each block's answers are told apart by the worker that parses it, and the
// answer table is asked once per distinct answer of a block: the spellings
// must still come out in the order the log first holds them, counted as
// often as logged, wherever the blocks' bounds cut the records, with more
// distinct answers in a block than its first table has room for, with a
// marker's text typed as an answer (looked up only at the line after it),
// with stamps in a repeated hour, and with a last line that has no line end.
TEST(ParallelScanTest, AnswersOfEachBlockGiveThePlainScansSpellings) {
  // The repeated autumn hour (the zone is Berlin's), where a stamp's moment
  // goes by the record before: 02:10 after 02:50 is the second 02:10.
  std::string log;
  for (const char* at : {"01:55", "02:10", "02:50", "02:10", "02:30", "02:20", "03:05"}) {
    log += std::string("Sun Oct 25 ") + at + ":00 2026\tHerbst\r\n";
  }
  for (int i = 0; i < 6000; ++i) {
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "Wed Dec 23 %02d:%02d:%02d 2026\t", i / 3600 % 24, i / 60 % 60, i % 60);
    // Runs of new answers, old ones coming back, the same text in two
    // encodings and in another case, empty answers.
    std::string answer = i % 5 == 0   ? "Projekt " + std::to_string(i) + ": neu"
                         : i % 5 == 1 ? "Projekt " + std::to_string(i % 97) + ": alt"
                         : i % 5 == 2 ? (i % 2 ? "K\xE4se" : "K\xC3\xA4se")
                         : i % 5 == 3 ? (i % 3 ? "" : "KASE")
                                      : "Mail";
    if (i % 211 == 17) answer = "-quit-";                        // typed: no empty line after it
    log += stamp + answer + (i % 7 == 0 ? "\n" : "\r\n");
    if (i % 307 == 5) log += std::string(stamp) + "-away-\r\n\r\n";  // the marker
  }
  log += "Wed Dec 23 23:59:59 2026\tno line end";
  test_support::ScratchDir dir;
  std::string path = dir.File("log");
  test_support::WriteBytes(path, log);

  std::string plain = Scan(path, -1, kReadBlock);
  ASSERT_NE(plain.find("spelling 1000 "), std::string::npos);  // more than a block's first table holds
  ASSERT_NE(plain.find("torn 36"), std::string::npos) << plain.substr(plain.size() - 200);
  for (int workers : {1, 2, 4}) {
    for (std::size_t block : {std::size_t{1}, std::size_t{30}, std::size_t{53}, std::size_t{4096}, std::size_t{1} << 16,
                              kReadBlock}) {
      SCOPED_TRACE(std::to_string(workers) + " workers, blocks of " + std::to_string(block));
      ExpectSame(Scan(path, workers, block), plain);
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
