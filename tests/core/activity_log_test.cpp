#include "activity_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "pending_records.h"
#include "settings_file.h"
#include "test_support.h"

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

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
    ini_ = dir_.File("VEK.INI");
    SettingsFile::UsePath(ini_.c_str());
    ActivityLog::SetPath(log_.c_str());
  }
  void TearDown() override { PendingRecords::Clear(); }
  std::string Stamp(Timestamp moment) {
    char stamp[ActivityLog::kStampLength + 1] = "";
    EXPECT_TRUE(ActivityLog::FormatTimeStamp(moment, stamp));
    return stamp;
  }
  test_support::ScratchDir dir_;
  std::string log_, ini_;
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
      // What stays before the cut is a torn line: the record starts a new one.
      {"only the last of two", "text\x1A\x1A", "text\x1A\r\n" + line},
      {"mark inside stays", "a\x1A" "b", "a\x1A" "b\r\n" + line},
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

const Timestamp kQuit = UtcSeconds(2026, 12, 21, 17, 0, 0);
const Timestamp kMail = UtcSeconds(2026, 12, 22, 8, 0, 0);
const Timestamp kReading = UtcSeconds(2026, 12, 22, 9, 0, 0);
const char kQuitLine[] = "Mon Dec 21 18:00:00 2026\t-quit-\r\n\r\n";
const char kMailLine[] = "Tue Dec 22 09:00:00 2026\tMail\r\n";
const char kReadingLine[] = "Tue Dec 22 10:00:00 2026\tReading\r\n";

// A log whose folder is gone (an unplugged drive, a deleted folder) takes
// nothing; the records wait with their own stamps, across a restart, and go
// in first, in order, once the folder is back.
TEST_F(ActivityLogTest, RecordsWaitUntilTheLogCanTakeThem) {
  const std::string folder = dir_.File("diary");
  const std::string log = folder + "/VEK.LOG";
  ActivityLog::SetPath(log.c_str());
  EXPECT_FALSE(ActivityLog::AppendQuitMarker(kQuit));
  EXPECT_FALSE(ActivityLog::AppendAnswer("Mail", kMail));
  EXPECT_EQ(ActivityLog::PendingCount(), 2);
  EXPECT_EQ(ActivityLog::LastProblem(), ActivityLog::Problem::FolderMissing);
  EXPECT_FALSE(test_support::Exists(folder));  // never made by us
  EXPECT_FALSE(ActivityLog::WritePending());

  ActivityLog::SetPath(log.c_str());  // as at the next start
  EXPECT_EQ(ActivityLog::PendingCount(), 2);
  std::filesystem::create_directory(folder);
  EXPECT_TRUE(ActivityLog::AppendAnswer("Reading", kReading));
  EXPECT_EQ(ReadBytes(log), std::string(kQuitLine) + kMailLine + kReadingLine);
  EXPECT_EQ(ActivityLog::PendingCount(), 0);
  EXPECT_EQ(ActivityLog::LastProblem(), ActivityLog::Problem::None);
  ActivityLog::SetPath(log.c_str());
  EXPECT_EQ(ActivityLog::PendingCount(), 0);  // and none comes back
}

TEST_F(ActivityLogTest, WritePendingWritesTheWaitingRecordsAlone) {
  ActivityLog::SetPath(dir_.File("later/VEK.LOG").c_str());
  ActivityLog::AppendAnswer("Mail", kMail);
  ActivityLog::SetPath(log_.c_str());
  EXPECT_EQ(ActivityLog::PendingCount(), 1);
  EXPECT_TRUE(ActivityLog::WritePending());
  EXPECT_EQ(ReadBytes(log_), kMailLine);
  EXPECT_TRUE(ActivityLog::WritePending());  // nothing left: nothing written
  EXPECT_EQ(ReadBytes(log_), kMailLine);
}

// Records of a second outage never bring back those of the first.
TEST_F(ActivityLogTest, AnOutageAfterAnotherStartsAFreshList) {
  ActivityLog::SetPath(dir_.File("gone/VEK.LOG").c_str());
  ActivityLog::AppendAnswer("Mail", kMail);
  ActivityLog::AppendAnswer("Reading", kReading);
  ActivityLog::SetPath(log_.c_str());
  ASSERT_TRUE(ActivityLog::WritePending());
  ActivityLog::SetPath(dir_.File("gone/VEK.LOG").c_str());
  ActivityLog::AppendAnswer("Mail", kReading + 60);
  ActivityLog::SetPath(log_.c_str());
  EXPECT_EQ(ActivityLog::PendingCount(), 1);
}

// With the settings file unwritable too, the records wait in memory.
TEST_F(ActivityLogTest, RecordsWaitInMemoryWhenTheSettingsFileCannotBeWritten) {
  SettingsFile::UsePath(dir_.File("no/such/folder/VEK.INI").c_str());
  ActivityLog::SetPath(dir_.File("gone/VEK.LOG").c_str());
  EXPECT_FALSE(ActivityLog::AppendAnswer("Mail", kMail));
  EXPECT_EQ(ActivityLog::PendingCount(), 1);
  ActivityLog::SetPath(log_.c_str());  // reloads: the file has none, memory forgets
  ActivityLog::SetPath(dir_.File("gone/VEK.LOG").c_str());
  EXPECT_FALSE(ActivityLog::AppendAnswer("Mail", kMail));
  EXPECT_EQ(ActivityLog::PendingCount(), 1);
}

TEST_F(ActivityLogTest, AnswersWithBlanksAtTheirEndsWaitUnchanged) {
  ActivityLog::SetPath(dir_.File("gone/VEK.LOG").c_str());
  ActivityLog::AppendAnswer("  \"spaced\"  ", kMail);
  ActivityLog::SetPath(log_.c_str());
  ASSERT_TRUE(ActivityLog::WritePending());
  EXPECT_EQ(ReadBytes(log_), "Tue Dec 22 09:00:00 2026\t  \"spaced\"  \r\n");
}

// A crash or a full disk that cut the last write short leaves a line
// without its end; the next record starts on a line of its own.
TEST_F(ActivityLogTest, ARecordIsNeverGluedToATornLine) {
  struct TornCase {
    const char* before;
    std::string after;
  };
  const TornCase cases[] = {
      {"Tue Dec 22 08:00:00 2026\tPro", std::string("Tue Dec 22 08:00:00 2026\tPro\r\n") + kMailLine},
      {"text\r", std::string("text\r\r\n") + kMailLine},
      {"whole\r\n", std::string("whole\r\n") + kMailLine},
      {"torn\x1A", std::string("torn\r\n") + kMailLine},
      {"", kMailLine},
  };
  for (const TornCase& c : cases) {
    WriteBytes(log_, c.before);
    ASSERT_TRUE(ActivityLog::AppendAnswer("Mail", kMail)) << c.before;
    EXPECT_EQ(ReadBytes(log_), c.after) << c.before;
  }
}

TEST_F(ActivityLogTest, MomentWithoutLocalTimeIsNotKept) {
  EXPECT_FALSE(ActivityLog::AppendAnswer("Mail", -5));
  EXPECT_EQ(ActivityLog::PendingCount(), 0);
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

TEST_F(ActivityLogTest, FullDiskKeepsTheRecord) {
  ActivityLog::SetPath("/dev/full");
  EXPECT_FALSE(ActivityLog::AppendAnswer("Mail", kMail));
  EXPECT_EQ(ActivityLog::LastProblem(), ActivityLog::Problem::DiskFull);
  EXPECT_EQ(ActivityLog::PendingCount(), 1);
}

// A write the file system stops half-way (here the file-size limit, as a
// full disk would) is cut back off the log, and the record waits whole.
TEST_F(ActivityLogTest, HalfWrittenRecordIsCutBack) {
  WriteBytes(log_, kQuitLine);
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit tight = old;
  tight.rlim_cur = sizeof kQuitLine - 1 + 10;
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &tight);
  bool written = ActivityLog::AppendAnswer("Mail", kMail);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadBytes(log_), kQuitLine);
  EXPECT_EQ(ActivityLog::PendingCount(), 1);
  EXPECT_TRUE(ActivityLog::WritePending());
  EXPECT_EQ(ReadBytes(log_), std::string(kQuitLine) + kMailLine);
}

// A program killed while it appends (a crash, a power cut) leaves whole
// records and at most one torn last line, and the next record starts a line
// of its own after it.
TEST_F(ActivityLogTest, KillDuringAppendLeavesWholeRecords) {
  std::mt19937 random(2212);
  const std::string answer(79, 'x');
  for (int run = 0; run < 200; ++run) {
    std::remove(log_.c_str());
    int delay = std::uniform_int_distribution<int>(0, 4000)(random);
    test_support::KilledDuring(
        [&] {
          for (Timestamp t = kMail;; t += 60) ActivityLog::AppendAnswer(answer.c_str(), t);
        },
        delay);
    ASSERT_TRUE(ActivityLog::AppendAnswer("Reading", kReading));
    const std::string text = ReadBytes(log_);
    size_t start = 0;
    int lines = 0;
    while (start < text.size()) {
      size_t end = text.find("\r\n", start);
      ASSERT_NE(end, std::string::npos) << "the last record lacks its line end";
      std::string line = text.substr(start, end - start);
      LogRecord::Line parsed;
      bool last = end + 2 == text.size();
      LogRecord::Kind kind =
          LogRecord::ParseLine(line.data(), static_cast<int>(line.size()), &parsed);
      if (last) {
        EXPECT_EQ(line, std::string(kReadingLine, sizeof kReadingLine - 3));
      } else if (kind != LogRecord::Kind::Answer) {
        // Only the line before the new record may be torn.
        EXPECT_EQ(end + 2 + sizeof kReadingLine - 1, text.size()) << "torn line inside, run " << run;
      }
      start = end + 2;
      ++lines;
    }
    ASSERT_GE(lines, 1);
  }
}

TEST_F(ActivityLogTest, NewLogIsPrivate) {
  mode_t old = umask(0);
  ActivityLog::AppendAnswer("Mail", kMail);
  umask(old);
  struct stat info;
  ASSERT_EQ(stat(log_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}
#endif

}  // namespace
