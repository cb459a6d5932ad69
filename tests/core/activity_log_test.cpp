#include "activity_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_support.h"

using test_support::ReadBytes;
using test_support::UtcSeconds;
using test_support::WriteBytes;

namespace {

// Berlin local time of a moment given as UTC: one hour ahead in winter, two
// in summer.
class ActivityLogTest : public testing::Test {
 protected:
  void SetUp() override {
    test_support::SetTimeZone(test_support::kBerlin);
    LogRecord::InitTimeZone();
    log_ = dir_.File("VEK.LOG");
    ActivityLog::SetPath(log_.c_str());
  }
  std::string Stamp(Timestamp moment) {
    char stamp[ActivityLog::kStampLength + 1] = "";
    EXPECT_TRUE(ActivityLog::FormatTimeStamp(moment, stamp));
    return stamp;
  }
  test_support::ScratchDir dir_;
  std::string log_;
};

struct StampCase {
  Timestamp moment;
  const char* stamp;
};

TEST_F(ActivityLogTest, FormatsLocalTimeWithZeroPaddedDayAndEnglishNames) {
  const StampCase cases[] = {
      {UtcSeconds(1999, 3, 5, 8, 5, 7), "Fri Mar 05 09:05:07 1999"},     // winter: +1
      {UtcSeconds(2026, 7, 14, 22, 30, 0), "Wed Jul 15 00:30:00 2026"},  // summer: +2, next day
      {UtcSeconds(2000, 1, 1, 0, 0, 0), "Sat Jan 01 01:00:00 2000"},
      {0, "Thu Jan 01 01:00:00 1970"},
      {UtcSeconds(2040, 2, 29, 11, 59, 59), "Wed Feb 29 12:59:59 2040"},  // past 2038
      {UtcSeconds(2099, 12, 31, 22, 59, 59), "Thu Dec 31 23:59:59 2099"},
  };
  for (const StampCase& c : cases) {
    EXPECT_EQ(Stamp(c.moment), c.stamp) << c.moment;
  }
}

TEST_F(ActivityLogTest, MomentsBefore1970HaveNoStamp) {
  char stamp[ActivityLog::kStampLength + 1] = "untouched";
  EXPECT_FALSE(ActivityLog::FormatTimeStamp(-1, stamp));
  EXPECT_STREQ(stamp, "untouched");
}

struct AnswerCase {
  const char* name;
  Timestamp moment;
  const char* answer;
  const char* line;
};

TEST_F(ActivityLogTest, AnswerLinesAreStampTabAnswerCrLf) {
  const AnswerCase cases[] = {
      {"plain", UtcSeconds(1999, 3, 5, 8, 5, 7), "Programming",
       "Fri Mar 05 09:05:07 1999\tProgramming\r\n"},
      {"empty", UtcSeconds(1999, 3, 5, 8, 5, 7), "", "Fri Mar 05 09:05:07 1999\t\r\n"},
      {"bytes kept", UtcSeconds(1999, 3, 5, 8, 5, 7), "100% %s \xE4rger\ttab",
       "Fri Mar 05 09:05:07 1999\t100% %s \xE4rger\ttab\r\n"},
      // Local date decides: 22:30 UTC on 31 March is already 1 April in Berlin.
      {"first of April", UtcSeconds(2026, 3, 31, 22, 30, 0), "Reading",
       "Wed Apr 01 00:30:00 2026\tHaving great fun (Reading)\r\n"},
      {"first of April, empty", UtcSeconds(2026, 4, 1, 10, 0, 0), "",
       "Wed Apr 01 12:00:00 2026\tHaving great fun ()\r\n"},
      {"second of April", UtcSeconds(2026, 4, 2, 10, 0, 0), "Reading",
       "Thu Apr 02 12:00:00 2026\tReading\r\n"},
      {"last of March in UTC terms too", UtcSeconds(2026, 3, 31, 21, 0, 0), "Reading",
       "Tue Mar 31 23:00:00 2026\tReading\r\n"},
  };
  for (const AnswerCase& c : cases) {
    std::remove(log_.c_str());
    EXPECT_TRUE(ActivityLog::AppendAnswer(c.answer, c.moment)) << c.name;
    EXPECT_EQ(ReadBytes(log_), c.line) << c.name;
  }
}

TEST_F(ActivityLogTest, AnswersLongerThan79BytesAreCut) {
  std::string answer(120, 'x');
  ASSERT_TRUE(ActivityLog::AppendAnswer(answer.c_str(), UtcSeconds(1999, 3, 5, 8, 5, 7)));
  EXPECT_EQ(ReadBytes(log_), "Fri Mar 05 09:05:07 1999\t" + std::string(79, 'x') + "\r\n");
}

TEST_F(ActivityLogTest, RecordsAreAppendedInOrderAfterExistingText) {
  WriteBytes(log_, "older line\r\n");
  ActivityLog::AppendQuitMarker(UtcSeconds(2026, 12, 21, 17, 0, 0));
  ActivityLog::AppendAnswer("Mail", UtcSeconds(2026, 12, 22, 8, 0, 0));
  ActivityLog::AppendAnswer("Mail", UtcSeconds(2026, 12, 22, 9, 0, 0));
  EXPECT_EQ(ReadBytes(log_),
            "older line\r\n"
            "Mon Dec 21 18:00:00 2026\t-quit-\r\n\r\n"
            "Tue Dec 22 09:00:00 2026\tMail\r\n"
            "Tue Dec 22 10:00:00 2026\tMail\r\n");
}

struct EndMarkCase {
  const char* name;
  std::string before;
  std::string after;
};

TEST_F(ActivityLogTest, OneTrailingEndOfFileMarkIsCut) {
  const std::string line = "Tue Dec 22 09:00:00 2026\tMail\r\n";
  const EndMarkCase cases[] = {
      {"mark at the end", "text\r\n\x1A", "text\r\n" + line},
      {"only the last of two", "text\x1A\x1A", "text\x1A" + line},
      {"mark inside stays", "a\x1A" "b", "a\x1A" "b" + line},
      {"file of just the mark", "\x1A", line},
  };
  for (const EndMarkCase& c : cases) {
    WriteBytes(log_, c.before);
    ASSERT_TRUE(ActivityLog::AppendAnswer("Mail", UtcSeconds(2026, 12, 22, 8, 0, 0))) << c.name;
    EXPECT_EQ(ReadBytes(log_), c.after) << c.name;
  }
}

TEST_F(ActivityLogTest, QuitMarkerIsStampTabQuitAndAnEmptyLine) {
  ASSERT_TRUE(ActivityLog::AppendQuitMarker(UtcSeconds(1999, 3, 5, 8, 5, 7)));
  EXPECT_EQ(ReadBytes(log_), "Fri Mar 05 09:05:07 1999\t-quit-\r\n\r\n");
}

TEST_F(ActivityLogTest, NegativeQuitTimeWritesNothing) {
  EXPECT_FALSE(ActivityLog::AppendQuitMarker(-5));
  EXPECT_FALSE(test_support::Exists(log_));
}

// The stamp has four digits of year: a later local year gets no stamp and
// no record, rather than a stamp that reads as some other year.
TEST_F(ActivityLogTest, MomentsPastTheYear9999HaveNoStampAndWriteNothing) {
  const Timestamp moments[] = {
      253402300800LL,  // 10000-01-01 00:00:00 UTC
      253402300799LL,  // a second earlier: 9999 in UTC, already 10000 in Berlin
  };
  for (Timestamp moment : moments) {
    char stamp[ActivityLog::kStampLength + 1] = "untouched";
    EXPECT_FALSE(ActivityLog::FormatTimeStamp(moment, stamp)) << moment;
    EXPECT_STREQ(stamp, "untouched") << moment;
    EXPECT_FALSE(ActivityLog::AppendAnswer("Mail", moment)) << moment;
    EXPECT_FALSE(ActivityLog::AppendQuitMarker(moment)) << moment;
    EXPECT_FALSE(test_support::Exists(log_)) << moment;
  }
}

TEST_F(ActivityLogTest, UnopenableLogLosesTheRecordQuietly) {
  std::string missingFolder = dir_.File("missing/VEK.LOG");
  ActivityLog::SetPath(missingFolder.c_str());
  EXPECT_FALSE(ActivityLog::AppendAnswer("Mail", UtcSeconds(2026, 12, 22, 8, 0, 0)));
  EXPECT_FALSE(ActivityLog::AppendQuitMarker(UtcSeconds(2026, 12, 22, 8, 0, 0)));
  EXPECT_FALSE(test_support::Exists(missingFolder));
}

#ifndef _WIN32
// The log and its folder belong to the unprivileged user, so the file's own
// read-only bits are what refuse the append.
TEST_F(ActivityLogTest, ReadOnlyLogIsLeftAlone) {
  WriteBytes(log_, "kept\r\n");
  test_support::HandOver(dir_.path());
  test_support::HandOver(log_);
  std::filesystem::permissions(log_, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  test_support::Outcome outcome = test_support::RunUnprivileged(
      [] { return ActivityLog::AppendAnswer("Mail", UtcSeconds(2026, 12, 22, 8, 0, 0)); });
  ASSERT_NE(test_support::Outcome::CouldNotDropRoot, outcome);
  EXPECT_EQ(test_support::Outcome::False, outcome);
  EXPECT_EQ(ReadBytes(log_), "kept\r\n");
}

TEST_F(ActivityLogTest, FullDiskReportsFailure) {
  ActivityLog::SetPath("/dev/full");
  EXPECT_FALSE(ActivityLog::AppendAnswer("Mail", UtcSeconds(2026, 12, 22, 8, 0, 0)));
}
#endif

}  // namespace
