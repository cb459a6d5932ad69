#include "log_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record_trace.h"
#include "test_support.h"

namespace {

class Collect : public LineSink {
 public:
  void OnLine(const char* text, int length, std::int64_t number) override {
    lines.emplace_back(text, length);
    numbers.push_back(number);
  }
  std::vector<std::string> lines;
  std::vector<std::int64_t> numbers;
};

struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
  std::int64_t tornBytes;
};

class LineReaderTest : public testing::Test {
 protected:
  ReadOutcome Read(const std::string& bytes, Collect* sink, std::size_t block = kReadBlock) {
    std::string path = dir_.File("log");
    test_support::WriteBytes(path, bytes);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr);
    ReadOutcome outcome = ReadLines(file, *sink, block);
    std::fclose(file);
    return outcome;
  }
  test_support::ScratchDir dir_;
};

TEST_F(LineReaderTest, SplitsLinesAndLeavesATornLastLineOut) {
  const ReadCase cases[] = {
      {"empty file", "", {}, 0},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}, 0},
      {"LF", "a\nb\n", {"a", "b"}, 0},
      {"empty lines kept", "a\r\n\r\nb\r\n", {"a", "", "b"}, 0},
      {"lone CR is text", "a\rb\r\n", {"a\rb"}, 0},
      {"torn last line", "a\r\nTue Dec 22 10:0", {"a"}, 15},
      {"torn after its CR", "a\r\nb\r", {"a"}, 2},
      {"end-of-file mark is no torn line", "a\r\n\x1A", {"a"}, 0},
      {"byte-order mark dropped", "\xEF\xBB\xBF" "a\r\n", {"a"}, 0},
      {"byte-order mark only at the start", "a\r\n\xEF\xBB\xBF" "b\n", {"a", "\xEF\xBB\xBF" "b"}, 0},
      {"zero byte inside", std::string("a\0b\n", 4), {std::string("a\0b", 3)}, 0},
  };
  // Also read a byte or a few at a time, so every line end falls on a
  // block's bound somewhere.
  for (std::size_t block : {kReadBlock, std::size_t{1}, std::size_t{3}}) {
    for (const ReadCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(block));
      Collect sink;
      ReadOutcome outcome = Read(c.bytes, &sink, block);
      EXPECT_EQ(sink.lines, c.lines);
      EXPECT_EQ(outcome.lines, static_cast<std::int64_t>(c.lines.size()));
      EXPECT_EQ(outcome.tornBytes, c.tornBytes);
      EXPECT_FALSE(outcome.readError);
    }
  }
}

// Lines that cross the reader's block boundary arrive whole, and numbers
// count every line.
TEST_F(LineReaderTest, LinesAcrossBlocksArriveWhole) {
  std::string bytes;
  std::vector<std::string> expected;
  for (int i = 0; bytes.size() < 3u * 1024 * 1024; ++i) {
    std::string line = "line " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), 'x');
    expected.push_back(line);
    bytes += line + "\r\n";
  }
  Collect sink;
  ReadOutcome outcome = Read(bytes, &sink);
  ASSERT_EQ(sink.lines.size(), expected.size());
  EXPECT_EQ(sink.lines, expected);
  EXPECT_EQ(sink.numbers.back(), static_cast<std::int64_t>(expected.size()));
  EXPECT_EQ(outcome.tornBytes, 0);
}

// A line far longer than any record is handed over cut (it is no record
// either way) and the lines after it are read as usual.
TEST_F(LineReaderTest, OverlongLineIsCutAndReadingGoesOn) {
  std::string huge(3 * 1024 * 1024, 'y');
  Collect sink;
  Read("a\n" + huge + "\nb\n", &sink);
  ASSERT_EQ(sink.lines.size(), 3u);
  EXPECT_EQ(sink.lines[0], "a");
  EXPECT_EQ(sink.lines[1].size(), static_cast<std::size_t>(kLongestLine));
  EXPECT_EQ(sink.lines[2], "b");
  EXPECT_EQ(sink.numbers[2], 3);
}

// A zone of one fixed offset: all a scan needs of a zone.
class FixedOffset : public StampClock {
 public:
  explicit FixedOffset(int secondsEast) : offset_(secondsEast) {}
  Timestamp ToInstant(std::int64_t localSeconds, Timestamp) override { return localSeconds - offset_; }

 private:
  int offset_;
};

// One reader of lines into records, all of its state its own.
struct Reader {
  explicit Reader(int secondsEast, Timestamp now = INT64_MAX)
      : clock(secondsEast), answers(AnswerText::Encoding::Auto, Grouping::Answer), problems("log"),
        trace(answers), scan(clock, answers, problems, trace) {
    scan.LeaveOutAfter(now);
  }
  void Lines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) scan.OnLine(line.data(), static_cast<int>(line.size()), ++number);
  }
  FixedOffset clock;
  AnswerTable answers;
  Problems problems;
  RecordTrace trace;
  LogScan scan;
  std::int64_t number = 0;
};

// Tue Dec 22 2026 09:00:00 as local seconds.
constexpr Timestamp k0900 = 1797930000;

struct ScanCase {
  const char* name;
  std::vector<std::string> lines;
  std::string records;
  std::int64_t problems;
};

// Lines to records by the log's rules: a quit marker is known by the empty
// line after it, a typed "-quit-" is an answer; a stamp going back is
// counted from itself with a notice; one a little after now is left out
// quietly, one well after now with a notice.
TEST(LogScanTest, LinesBecomeRecordsByTheLogsRules) {
  const Timestamp now = k0900 + 7200;
  const ScanCase cases[] = {
      {"quit marker", {"Tue Dec 22 09:00:00 2026\t-quit-", "", "Tue Dec 22 09:30:00 2026\tMail"},
       "quit at 1797930000 line 1\nanswer Mail at 1797931800 line 3\n", 0},
      {"-quit- typed as an answer", {"Tue Dec 22 09:00:00 2026\t-quit-", "Tue Dec 22 09:30:00 2026\tMail"},
       "answer -quit- at 1797930000 line 1\nanswer Mail at 1797931800 line 2\n", 0},
      {"quit marker as the last line", {"Tue Dec 22 09:00:00 2026\t-quit-"}, "quit at 1797930000 line 1\n", 0},
      {"going back", {"Tue Dec 22 09:30:00 2026\tMail", "Tue Dec 22 09:00:00 2026\tLunch"},
       "answer Mail at 1797931800 line 1\nanswer Lunch at 1797930000 line 2\n", 1},
      {"a little after now", {"Tue Dec 22 09:00:00 2026\tMail", "Tue Dec 22 11:30:00 2026\tLater"},
       "answer Mail at 1797930000 line 1\n", 0},
      {"well after now", {"Tue Dec 22 09:00:00 2026\tMail", "Tue Dec 22 13:00:00 2026\tLater"},
       "answer Mail at 1797930000 line 1\n", 1},
      {"not a record, a wrong weekday", {"hello", "Mon Dec 22 09:00:00 2026\tMail"},
       "answer Mail at 1797930000 line 2\n", 2},
      // Away and pause markers, by the quit marker's rule.
      {"away and pause markers",
       {"Tue Dec 22 09:00:00 2026\t-away-", "", "Tue Dec 22 09:10:00 2026\t-paused-", "",
        "Tue Dec 22 09:30:00 2026\tMail"},
       "away at 1797930000 line 1\npaused at 1797930600 line 3\nanswer Mail at 1797931800 line 5\n", 0},
      {"-away- and -paused- typed as answers",
       {"Tue Dec 22 09:00:00 2026\t-away-", "Tue Dec 22 09:10:00 2026\t-paused-", "Tue Dec 22 09:30:00 2026\tMail"},
       "answer -away- at 1797930000 line 1\nanswer -paused- at 1797930600 line 2\n"
       "answer Mail at 1797931800 line 3\n",
       0},
      {"a typed -away- followed by a marker", {"Tue Dec 22 09:00:00 2026\t-away-", "Tue Dec 22 09:10:00 2026\t-away-", ""},
       "answer -away- at 1797930000 line 1\naway at 1797930600 line 2\n", 0},
      {"pause marker as the last line", {"Tue Dec 22 09:00:00 2026\tMail", "Tue Dec 22 09:10:00 2026\t-paused-"},
       "answer Mail at 1797930000 line 1\npaused at 1797930600 line 2\n", 0},
      {"away marker going back", {"Tue Dec 22 09:30:00 2026\tMail", "Tue Dec 22 09:00:00 2026\t-away-", ""},
       "answer Mail at 1797931800 line 1\naway at 1797930000 line 2\n", 1},
      {"a marker well after now", {"Tue Dec 22 09:00:00 2026\tMail", "Tue Dec 22 13:00:00 2026\t-away-", ""},
       "answer Mail at 1797930000 line 1\n", 1},
      {"back marker, and -back- typed as an answer",
       {"Tue Dec 22 09:00:00 2026\t-back-", "", "Tue Dec 22 09:10:00 2026\t-back-", "Tue Dec 22 09:30:00 2026\t-back-"},
       "back at 1797930000 line 1\nanswer -back- at 1797930600 line 3\nback at 1797931800 line 4\n", 0},
      {"a marker followed by a line that is no record", {"Tue Dec 22 09:00:00 2026\t-paused-", "hello"},
       "answer -paused- at 1797930000 line 1\n", 1},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reader reader(0, now);
    reader.Lines(c.lines);
    reader.scan.Finish();
    EXPECT_EQ(reader.trace.text, c.records);
    EXPECT_EQ(reader.problems.Count(), c.problems);
  }
}

// Two readers in one process, each with its own zone, fed in turn: neither
// disturbs the other (a summary beside the scheduler, two tests at once).
TEST(LogScanTest, TwoReadersSideBySideKeepTheirOwnState) {
  Reader utc(0);
  Reader east(3600);
  const std::vector<std::string> log = {"Tue Dec 22 09:00:00 2026\t-quit-", "", "Tue Dec 22 08:00:00 2026\tMail",
                                        "not a record"};
  for (const std::string& line : log) {
    utc.Lines({line});
    east.Lines({line, line});  // every line twice: other line numbers, other order
  }
  utc.scan.Finish();
  east.scan.Finish();
  EXPECT_EQ(utc.trace.text, "quit at 1797930000 line 1\nanswer Mail at 1797926400 line 3\n");
  EXPECT_EQ(utc.problems.Count(), 2);  // going back, not a record
  // Line 1 is followed by another "-quit-" line, so it was typed; line 2
  // by an empty line, so it is the marker.
  EXPECT_EQ(east.trace.text,
            "answer -quit- at 1797926400 line 1\nquit at 1797926400 line 2\n"
            "answer Mail at 1797922800 line 5\nanswer Mail at 1797922800 line 6\n");
  EXPECT_EQ(east.problems.Count(), 3);  // going back, twice not a record
}

}  // namespace
