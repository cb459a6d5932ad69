// Finding the log's tail from its end, and the summary reading only that:
// the offset is the one a plain forward search finds, whatever the block
// size; a log of gigabytes is read only near its end.
#include "log_tail.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "civil_time.h"
#include "log_reader.h"
#include "log_record.h"
#include "summary.h"
#include "test_support.h"
#include "time_zone.h"

namespace {

std::string Stamp(int day, int hour, int minute) {
  LogRecord::LocalFields f{2027, 1, day, hour, minute, 0,
                           CivilTime::WeekdayOfDays(CivilTime::DaysFromDate(2027, 1, day))};
  char stamp[LogRecord::kStampLength + 1];
  EXPECT_TRUE(LogRecord::FormatStamp(f, stamp));
  return stamp;
}

Timestamp At(int day, int hour, int minute) { return test_support::UtcSeconds(2027, 1, day, hour, minute, 0); }

// Local time as UTC: the stamps are the moments.
class UtcClock : public StampClock {
 public:
  Timestamp ToInstant(std::int64_t localSeconds, Timestamp) override { return localSeconds; }
};

// The plain answer: the start of the last whole line that is a record
// stamped before `before`.
std::int64_t LastRecordBefore(const std::string& log, Timestamp before) {
  std::int64_t found = 0;
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = log.find('\n', start);
    if (end == std::string::npos) break;
    std::string line = log.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    LogRecord::Line parsed;
    LogRecord::Kind kind = LogRecord::ParseLine(line.data(), static_cast<int>(line.size()), &parsed);
    if (kind == LogRecord::Kind::Answer || kind == LogRecord::Kind::QuitMarker) {
      const LogRecord::LocalFields& f = parsed.when;
      if (CivilTime::LocalSeconds({f.year, f.month, f.day, f.hour, f.minute, f.second}) < before) {
        found = static_cast<std::int64_t>(start);
      }
    }
    start = end + 1;
  }
  return found;
}

TEST(LogTailTest, TailStartIsTheLastRecordBeforeInAnyBlockSize) {
  const std::string longLine(5000, 'x');
  const std::string log = "\xEF\xBB\xBF" + Stamp(1, 9, 0) + "\tfirst, behind a byte-order mark\r\n" +
                          Stamp(2, 9, 0) + "\tA\r\n" + "not a record\r\n" + Stamp(2, 10, 0) + "\t-quit-\r\n\r\n" +
                          Stamp(3, 9, 0) + "\t" + longLine + "\r\n" +  // a stamp, but no record
                          Stamp(4, 9, 0) + "\tLF only\n" + Stamp(3, 12, 0) + "\tback in time\r\n" +
                          Stamp(5, 9, 0) + "\tB\r\n" + Stamp(5, 8, 0) + "\ttorn, no line end";
  const Timestamp befores[] = {At(1, 9, 0), At(1, 9, 1), At(2, 9, 30), At(3, 9, 30), At(3, 12, 30), At(4, 9, 30),
                               At(5, 8, 30), At(30, 0, 0)};
  test_support::ScratchDir dir;
  std::string path = dir.File("VEK.LOG");
  test_support::WriteBytes(path, log);
  for (std::size_t block : {1, 2, 3, 7, 64, 4096, 1 << 16}) {
    for (Timestamp before : befores) {
      SCOPED_TRACE("block " + std::to_string(block) + ", before " + std::to_string(before));
      std::FILE* file = std::fopen(path.c_str(), "rb");
      ASSERT_NE(file, nullptr);
      UtcClock clock;
      EXPECT_EQ(LogTail::TailStart(file, before, clock, block), LastRecordBefore(log, before));
      std::fclose(file);
    }
  }
}

TEST(LogTailTest, EmptyLogStartsAtZero) {
  test_support::ScratchDir dir;
  std::string path = dir.File("VEK.LOG");
  test_support::WriteBytes(path, "");
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  UtcClock clock;
  EXPECT_EQ(LogTail::TailStart(file, At(5, 0, 0), clock), 0);
  std::fclose(file);
}

// Writes `head`, leaves a hole of `gap` bytes (zeros, taking no disk room
// where the file system allows) and writes `tail` after it.
bool WriteSparse(const std::string& path, const std::string& head, std::int64_t gap, const std::string& tail) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = std::fwrite(head.data(), 1, head.size(), file) == head.size();
  std::int64_t at = static_cast<std::int64_t>(head.size()) + gap;
#ifdef _WIN32
  ok = ok && _fseeki64(file, at, SEEK_SET) == 0;
#else
  ok = ok && fseeko(file, static_cast<off_t>(at), SEEK_SET) == 0;
#endif
  ok = ok && std::fwrite(tail.data(), 1, tail.size(), file) == tail.size();
  return std::fclose(file) == 0 && ok;
}

// A log of over 4 GB (past what a 32-bit offset holds) whose first part is
// old records and a hole: the summary starts reading shortly before the
// range, so it sees only the last kilobytes.
TEST(LogTailTest, SummaryOfAHugeLogReadsOnlyItsTail) {
  test_support::ScratchDir dir;
  std::string path = dir.File("VEK.LOG");
  std::string head;
  for (int day = 1; day <= 3; ++day) head += Stamp(day, 9, 0) + "\tlong ago\r\n";
  head += "\r\n";
  std::string tail = "\r\n";
  for (int day = 8; day <= 13; ++day) {
    for (int hour = 8; hour < 18; ++hour) tail += Stamp(day, hour, 0) + "\tWork\r\n";
  }
  const std::int64_t gap = (std::int64_t{1} << 32) + 12345;
  ASSERT_TRUE(WriteSparse(path, head, gap, tail));
  const std::int64_t tailAt = static_cast<std::int64_t>(head.size()) + gap;

  TimeZone::Rule rule;
  ASSERT_TRUE(TimeZone::ParseRule("UTC0", &rule));
  std::unique_ptr<TimeZone::Zone> zone = TimeZone::ZoneOfRule(rule);
  for (Summary::Span span : {Summary::Span::Today, Summary::Span::ThisWeek}) {
    Summary::Result s = Summary::Read({path.c_str(), span, At(13, 17, 30), 3600, zone.get()});
    ASSERT_EQ(s.status, Summary::Result::Status::Ok);
    EXPECT_GT(s.readFrom, tailAt);
    ASSERT_FALSE(s.rows.empty());
    EXPECT_EQ(s.rows[0].answer, "Work");
    // Today from 08:00 to now; before it, this week, two days of 08:00 to
    // 17:00 and the last answer's interval and grace.
    EXPECT_EQ(s.tracked, span == Summary::Span::Today ? (9 * 60 + 30) * 60 : (2 * (9 * 60 + 65) + 9 * 60 + 30) * 60);
  }
}

// The machine's zone reads local time as the stamps are written: for every
// moment, the local time the runtime gives.
TEST(LogTailTest, MachineZoneIsTheStampsZone) {
  test_support::SetTimeZone(test_support::kBerlin);
  std::unique_ptr<TimeZone::Zone> zone = TimeZone::MachineZone();
  TimeZone::LocalClock clock(*zone);
  const Timestamp start = test_support::UtcSeconds(2027, 1, 1, 0, 0, 0);
  for (Timestamp t = start; t < start + 366 * CivilTime::kDay; t += 1800 + 7) {
    LogRecord::LocalFields f{};
    ASSERT_TRUE(LogRecord::ToLocalFields(t, &f));
    ASSERT_EQ(clock.ToLocal(t), CivilTime::LocalSeconds({f.year, f.month, f.day, f.hour, f.minute, f.second})) << t;
  }
}

}  // namespace
