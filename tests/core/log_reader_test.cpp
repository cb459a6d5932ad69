#include "log_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
