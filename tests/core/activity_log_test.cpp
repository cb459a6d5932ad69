#include "activity_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "pending_records.h"
#include "settings_file.h"
#include "test_support.h"

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

using test_support::ReadBytes;
using test_support::ScratchDir;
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
    activity_.SetPath(log_.c_str());
  }
  std::string Stamp(Timestamp moment) {
    char stamp[ActivityLog::kStampLength + 1] = "";
    EXPECT_TRUE(ActivityLog::FormatTimeStamp(moment, stamp));
    return stamp;
  }
  test_support::ScratchDir dir_;
  std::string log_ = dir_.File("VEK.LOG"), ini_ = dir_.File("VEK.INI");
  SettingsFile settings_{ini_.c_str()};
  ActivityLog activity_{settings_};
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
    EXPECT_TRUE(activity_.AppendAnswer(c.answer, c.moment)) << c.name;
    EXPECT_EQ(ReadBytes(log_), c.line) << c.name;
  }
}

TEST_F(ActivityLogTest, AnswersLongerThan79BytesAreCut) {
  std::string answer(120, 'x');
  ASSERT_TRUE(activity_.AppendAnswer(answer.c_str(), UtcSeconds(1999, 3, 5, 8, 5, 7)));
  EXPECT_EQ(ReadBytes(log_), "Fri Mar 05 09:05:07 1999\t" + std::string(79, 'x') + "\r\n");
}

TEST_F(ActivityLogTest, RecordsAreAppendedInOrderAfterExistingText) {
  WriteBytes(log_, "older line\r\n");
  activity_.AppendQuitMarker(UtcSeconds(2026, 12, 21, 17, 0, 0));
  activity_.AppendAnswer("Mail", UtcSeconds(2026, 12, 22, 8, 0, 0));
  activity_.AppendAnswer("Mail", UtcSeconds(2026, 12, 22, 9, 0, 0));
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
    ASSERT_TRUE(activity_.AppendAnswer("Mail", UtcSeconds(2026, 12, 22, 8, 0, 0))) << c.name;
    EXPECT_EQ(ReadBytes(log_), c.after) << c.name;
  }
}

TEST_F(ActivityLogTest, QuitMarkerIsStampTabQuitAndAnEmptyLine) {
  ASSERT_TRUE(activity_.AppendQuitMarker(UtcSeconds(1999, 3, 5, 8, 5, 7)));
  EXPECT_EQ(ReadBytes(log_), "Fri Mar 05 09:05:07 1999\t-quit-\r\n\r\n");
}

TEST_F(ActivityLogTest, NegativeQuitTimeWritesNothing) {
  EXPECT_FALSE(activity_.AppendQuitMarker(-5));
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
    EXPECT_FALSE(activity_.AppendAnswer("Mail", moment)) << moment;
    EXPECT_FALSE(activity_.AppendQuitMarker(moment)) << moment;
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
  activity_.SetPath(log.c_str());
  EXPECT_FALSE(activity_.AppendQuitMarker(kQuit));
  EXPECT_FALSE(activity_.AppendAnswer("Mail", kMail));
  EXPECT_EQ(activity_.PendingCount(), 2);
  EXPECT_EQ(activity_.LastProblem(), ActivityLog::Problem::FolderMissing);
  EXPECT_FALSE(test_support::Exists(folder));  // never made by us
  EXPECT_FALSE(activity_.WritePending());

  activity_.SetPath(log.c_str());  // as at the next start
  EXPECT_EQ(activity_.PendingCount(), 2);
  std::filesystem::create_directory(folder);
  EXPECT_TRUE(activity_.AppendAnswer("Reading", kReading));
  EXPECT_EQ(ReadBytes(log), std::string(kQuitLine) + kMailLine + kReadingLine);
  EXPECT_EQ(activity_.PendingCount(), 0);
  EXPECT_EQ(activity_.LastProblem(), ActivityLog::Problem::None);
  activity_.SetPath(log.c_str());
  EXPECT_EQ(activity_.PendingCount(), 0);  // and none comes back
}

TEST_F(ActivityLogTest, WritePendingWritesTheWaitingRecordsAlone) {
  activity_.SetPath(dir_.File("later/VEK.LOG").c_str());
  activity_.AppendAnswer("Mail", kMail);
  activity_.SetPath(log_.c_str());
  EXPECT_EQ(activity_.PendingCount(), 1);
  EXPECT_TRUE(activity_.WritePending());
  EXPECT_EQ(ReadBytes(log_), kMailLine);
  EXPECT_TRUE(activity_.WritePending());  // nothing left: nothing written
  EXPECT_EQ(ReadBytes(log_), kMailLine);
}

// Records of a second outage never bring back those of the first.
TEST_F(ActivityLogTest, AnOutageAfterAnotherStartsAFreshList) {
  activity_.SetPath(dir_.File("gone/VEK.LOG").c_str());
  activity_.AppendAnswer("Mail", kMail);
  activity_.AppendAnswer("Reading", kReading);
  activity_.SetPath(log_.c_str());
  ASSERT_TRUE(activity_.WritePending());
  activity_.SetPath(dir_.File("gone/VEK.LOG").c_str());
  activity_.AppendAnswer("Mail", kReading + 60);
  activity_.SetPath(log_.c_str());
  EXPECT_EQ(activity_.PendingCount(), 1);
}

// With the settings file unwritable too, the records wait in memory.
TEST_F(ActivityLogTest, RecordsWaitInMemoryWhenTheSettingsFileCannotBeWritten) {
  const SettingsFile unwritable(dir_.File("no/such/folder/VEK.INI").c_str());
  ActivityLog log(unwritable);
  log.SetPath(dir_.File("gone/VEK.LOG").c_str());
  EXPECT_FALSE(log.AppendAnswer("Mail", kMail));
  EXPECT_EQ(log.PendingCount(), 1);
  log.SetPath(log_.c_str());  // reloads: the file has none, memory forgets
  log.SetPath(dir_.File("gone/VEK.LOG").c_str());
  EXPECT_FALSE(log.AppendAnswer("Mail", kMail));
  EXPECT_EQ(log.PendingCount(), 1);
}

// Two logs side by side, each with its own settings file (two schedulers,
// two tests at once): the records that wait for one stay its own, neither
// written into the other log nor dropped when the other loads its list.
TEST_F(ActivityLogTest, TwoLogsKeepEachTheirOwnWaitingRecords) {
  const std::string folder = dir_.File("later");
  const std::string otherLog = dir_.File("other.log");
  const SettingsFile otherSettings(dir_.File("other.ini").c_str());
  ActivityLog other(otherSettings);
  activity_.SetPath((folder + "/VEK.LOG").c_str());
  EXPECT_FALSE(activity_.AppendAnswer("Mail", kMail));
  other.SetPath(otherLog.c_str());
  EXPECT_TRUE(other.AppendAnswer("Reading", kReading));
  EXPECT_EQ(activity_.PendingCount(), 1);
  EXPECT_EQ(other.PendingCount(), 0);
  EXPECT_EQ(activity_.LastProblem(), ActivityLog::Problem::FolderMissing);
  EXPECT_EQ(other.LastProblem(), ActivityLog::Problem::None);
  EXPECT_STREQ(other.Path(), otherLog.c_str());
  EXPECT_EQ(ReadBytes(otherLog), kReadingLine);
  EXPECT_EQ(ReadBytes(dir_.File("other.ini")).find("Mail"), std::string::npos);

  std::filesystem::create_directory(folder);
  EXPECT_TRUE(activity_.WritePending());
  EXPECT_EQ(ReadBytes(folder + "/VEK.LOG"), kMailLine);
  EXPECT_EQ(ReadBytes(otherLog), kReadingLine);
}

// [Pending] as an earlier run leaves it: "Record0", "Record1", ... in order.
std::string PendingSection(const std::vector<std::string>& values) {
  std::string text = "[Pending]\r\n";
  for (size_t i = 0; i < values.size(); ++i) {
    text += "Record" + std::to_string(i) + "=\"" + values[i] + "\"\r\n";
  }
  return text;
}

std::string PendingValue(Timestamp moment, const char* answer) {
  return "A" + std::to_string(moment) + " " + answer;
}

// The values of Record0 ... Record<count - 1>, "" for an empty or absent one.
std::vector<std::string> PendingSlots(const SettingsFile& settings, int count) {
  std::vector<std::string> slots;
  for (int i = 0; i < count; ++i) {
    char value[kPathSize];
    std::string key = "Record" + std::to_string(i);
    settings.ReadText("Pending", key.c_str(), "", value, sizeof value);
    slots.push_back(value);
  }
  return slots;
}

struct AlreadyInCase {
  const char* name;
  std::string logBefore;
  std::string logAfter;
};

// A waiting record goes in once. When the log holds it already, with the
// same stamp and text (a kill after the log took the records but before
// [Pending] was cleared, or a settings file that took no write since), it is
// not written again; the rest follow in order. Afterwards every slot of
// [Pending] is empty, so no answer stays behind in the file.
TEST_F(ActivityLogTest, WaitingRecordsGoInOnce) {
  const std::string all = std::string(kQuitLine) + kMailLine + kReadingLine;
  const std::string later = "Tue Dec 22 11:00:00 2026\tLater\r\n";
  std::string beyondTheTail;
  while (beyondTheTail.size() <= 64 * 1024) beyondTheTail += later;
  const AlreadyInCase cases[] = {
      {"none in yet", "", all},
      {"all in: killed before [Pending] was cleared", all, all},
      {"the first two in: killed between two records", std::string(kQuitLine) + kMailLine, all},
      {"the second torn", std::string(kQuitLine) + "Tue Dec 22 09:00:00 2026\tMa",
       std::string(kQuitLine) + "Tue Dec 22 09:00:00 2026\tMa\r\n" + kMailLine + kReadingLine},
      {"all in, later records after them: the settings file took no write since",
       "older\r\n" + all + later, "older\r\n" + all + later},
      {"all in twice, as an earlier version wrote them", all + all + later, all + all + later},
      {"the same answer a second later is another record",
       std::string(kQuitLine) + "Tue Dec 22 09:00:01 2026\tMail\r\n",
       std::string(kQuitLine) + "Tue Dec 22 09:00:01 2026\tMail\r\n" + kMailLine + kReadingLine},
      {"another answer at the same second is another record",
       std::string(kQuitLine) + "Tue Dec 22 09:00:00 2026\tmail\r\n",
       std::string(kQuitLine) + "Tue Dec 22 09:00:00 2026\tmail\r\n" + kMailLine + kReadingLine},
      {"only a later one found: they go in in order, so all are written", kMailLine,
       kMailLine + all},
      {"not at the start of a line", "note: " + all, "note: " + all + all},
      {"all in after an editor's byte-order mark, which starts no text of its own",
       "\xEF\xBB\xBF" + all, "\xEF\xBB\xBF" + all},
      {"further back than the log's last 64 KB", all + beyondTheTail,
       all + beyondTheTail + all},
  };
  for (const AlreadyInCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(log_, c.logBefore);
    WriteBytes(ini_, PendingSection({"Q" + std::to_string(kQuit), PendingValue(kMail, "Mail"),
                                     PendingValue(kReading, "Reading")}));
    activity_.SetPath(log_.c_str());  // as at a start
    ASSERT_EQ(activity_.PendingCount(), 3);
    EXPECT_TRUE(activity_.WritePending());
    EXPECT_EQ(ReadBytes(log_), c.logAfter);
    EXPECT_EQ(activity_.PendingCount(), 0);
    EXPECT_EQ(PendingSlots(settings_, 3), (std::vector<std::string>{"", "", ""}));
  }
}

// An older version emptied "Record0" alone and left the other answers in
// the file: they never wait, and the next record that goes in empties them.
TEST_F(ActivityLogTest, RecordsLeftBehindAfterAnEmptyFirstSlotAreEmptiedNotWritten) {
  WriteBytes(ini_, "[Pending]\r\nRecord0=\r\nRecord1=\"" + PendingValue(kMail, "Mail") +
                       "\"\r\nRecord2=\"" + PendingValue(kMail + 60, "Mail") + "\"\r\n");
  activity_.SetPath(log_.c_str());
  EXPECT_EQ(activity_.PendingCount(), 0);
  ASSERT_TRUE(activity_.AppendAnswer("Reading", kReading));
  EXPECT_EQ(ReadBytes(log_), kReadingLine);
  EXPECT_EQ(PendingSlots(settings_, 3), (std::vector<std::string>{"", "", ""}));
}

// Every record that waits is in [Pending] once the settings file takes
// writes, so a restart finds them all: those the file refused go in with the
// next one it takes, and a hand-mangled entry makes no record overwrite
// another's slot.
TEST_F(ActivityLogTest, ARestartFindsEveryWaitingRecordTheSettingsFileCouldTake) {
  const std::string settingsFolder = dir_.File("settings");
  const std::string folder = dir_.File("diary");
  const std::string log = folder + "/VEK.LOG";
  const SettingsFile settings((settingsFolder + "/VEK.INI").c_str());
  ActivityLog activity(settings);
  activity.SetPath(log.c_str());
  EXPECT_FALSE(activity.AppendQuitMarker(kQuit));  // the settings file refuses it
  std::filesystem::create_directory(settingsFolder);
  EXPECT_FALSE(activity.AppendAnswer("Mail", kMail));
  activity.SetPath(log.c_str());  // the next start
  EXPECT_EQ(activity.PendingCount(), 2);

  WriteBytes(settingsFolder + "/VEK.INI",
             PendingSection({"garbage", PendingValue(kMail, "Mail")}));
  activity.SetPath(log.c_str());
  EXPECT_EQ(activity.PendingCount(), 1);
  EXPECT_FALSE(activity.AppendAnswer("Reading", kReading));
  activity.SetPath(log.c_str());
  ASSERT_EQ(activity.PendingCount(), 2);
  std::filesystem::create_directory(folder);
  EXPECT_TRUE(activity.WritePending());
  EXPECT_EQ(ReadBytes(log), std::string(kMailLine) + kReadingLine);
  EXPECT_EQ(PendingSlots(settings, 3), (std::vector<std::string>{"", "", ""}));
}

struct LimitCase {
  const char* name;
  bool settingsWritable;
  int inFileBefore;  // records an earlier run left waiting
  int added;         // records that find the log gone in this run
  int waiting;
};

// The away and pause markers take the quit marker's road: their bytes, the
// wait in [Pending] with a letter of their own across a restart, and the
// look at the log's tail that keeps a kill from writing them twice. The
// letters an older version wrote read as before; one it never wrote is
// skipped as a hand-mangled entry is.
TEST_F(ActivityLogTest, AwayPauseAndBackMarkersWaitAndGoInLikeTheQuitMarker) {
  const Timestamp away = UtcSeconds(2026, 12, 22, 10, 3, 0);
  const Timestamp paused = UtcSeconds(2026, 12, 22, 11, 30, 0);
  const std::string awayLine = "Tue Dec 22 11:03:00 2026\t-away-\r\n\r\n";
  const std::string pausedLine = "Tue Dec 22 12:30:00 2026\t-paused-\r\n\r\n";
  const std::string backLine = "Tue Dec 22 11:08:00 2026\t-back-\r\n\r\n";
  ASSERT_TRUE(activity_.AppendMarker(LogRecord::Marker::Away, away));
  ASSERT_TRUE(activity_.AppendMarker(LogRecord::Marker::Back, away + 300));
  ASSERT_TRUE(activity_.AppendMarker(LogRecord::Marker::Paused, paused));
  EXPECT_EQ(ReadBytes(log_), awayLine + backLine + pausedLine);

  const std::string folder = dir_.File("diary");
  const std::string log = folder + "/VEK.LOG";
  activity_.SetPath(log.c_str());
  EXPECT_FALSE(activity_.AppendQuitMarker(kQuit));
  EXPECT_FALSE(activity_.AppendMarker(LogRecord::Marker::Away, away));
  EXPECT_FALSE(activity_.AppendMarker(LogRecord::Marker::Back, away + 300));
  EXPECT_FALSE(activity_.AppendAnswer("Mail", away + 600));
  EXPECT_FALSE(activity_.AppendMarker(LogRecord::Marker::Paused, paused));
  EXPECT_EQ(PendingSlots(settings_, 6),
            (std::vector<std::string>{"Q" + std::to_string(kQuit), "W" + std::to_string(away),
                                      "B" + std::to_string(away + 300), PendingValue(away + 600, "Mail"),
                                      "P" + std::to_string(paused), ""}));
  activity_.SetPath(log.c_str());  // the next start
  ASSERT_EQ(activity_.PendingCount(), 5);
  std::filesystem::create_directory(folder);
  // Killed before [Pending] was cleared: the first two are in already.
  WriteBytes(log, kQuitLine + awayLine);
  EXPECT_TRUE(activity_.WritePending());
  EXPECT_EQ(ReadBytes(log),
            kQuitLine + awayLine + backLine + "Tue Dec 22 11:13:00 2026\tMail\r\n" + pausedLine);
  EXPECT_EQ(PendingSlots(settings_, 5), (std::vector<std::string>{"", "", "", "", ""}));

  // An entry of a kind this version does not know, and markers with text.
  WriteBytes(ini_, PendingSection({"X" + std::to_string(away), "W" + std::to_string(away) + " x",
                                   "B" + std::to_string(away) + " x", "P" + std::to_string(paused)}));
  activity_.SetPath(log_.c_str());
  EXPECT_EQ(activity_.PendingCount(), 1);
  WriteBytes(log_, "");
  EXPECT_TRUE(activity_.WritePending());
  EXPECT_EQ(ReadBytes(log_), pausedLine);
}

// Up to 256 records wait, in the settings file and in memory alike; past
// that the newest are not kept, and those kept go in whole and in order.
TEST_F(ActivityLogTest, HowManyRecordsWait) {
  const LimitCase cases[] = {
      {"one", true, 0, 1, 1},
      {"one, in memory: the settings file takes no write", false, 0, 1, 1},
      {"the 256th is kept", true, 255, 1, 256},
      {"past 256 the newest are not kept", true, 256, 2, 256},
      {"past 256 in memory too", false, 0, 257, 256},
  };
  auto answer = [](int i) { return "Answer " + std::to_string(i); };
  auto moment = [](int i) { return kMail + 60 * i; };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> values;
    for (int i = 0; i < c.inFileBefore; ++i) values.push_back(PendingValue(moment(i), answer(i).c_str()));
    WriteBytes(ini_, PendingSection(values));
    ScratchDir scratch;
    const std::string folder = scratch.File("diary");
    const std::string log = folder + "/VEK.LOG";
    const SettingsFile settings(c.settingsWritable ? ini_.c_str()
                                                   : scratch.File("no/such/VEK.INI").c_str());
    ActivityLog activity(settings);
    activity.SetPath(log.c_str());
    for (int i = c.inFileBefore; i < c.inFileBefore + c.added; ++i) {
      EXPECT_FALSE(activity.AppendAnswer(answer(i).c_str(), moment(i)));
    }
    EXPECT_EQ(activity.PendingCount(), c.waiting);
    if (c.settingsWritable) {
      activity.SetPath(log.c_str());  // a restart finds them all, and no more
      EXPECT_EQ(activity.PendingCount(), c.waiting);
      EXPECT_EQ(PendingSlots(settings, c.waiting + 1).back(), "");
    }
    std::filesystem::create_directory(folder);
    EXPECT_TRUE(activity.WritePending());
    std::string expected;
    for (int i = 0; i < c.waiting; ++i) expected += Stamp(moment(i)) + "\t" + answer(i) + "\r\n";
    EXPECT_EQ(ReadBytes(log), expected);
    EXPECT_EQ(PendingSlots(settings_, c.waiting), std::vector<std::string>(c.waiting, ""));
  }
}

TEST_F(ActivityLogTest, AnswersWithBlanksAtTheirEndsWaitUnchanged) {
  activity_.SetPath(dir_.File("gone/VEK.LOG").c_str());
  activity_.AppendAnswer("  \"spaced\"  ", kMail);
  activity_.SetPath(log_.c_str());
  ASSERT_TRUE(activity_.WritePending());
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
    ASSERT_TRUE(activity_.AppendAnswer("Mail", kMail)) << c.before;
    EXPECT_EQ(ReadBytes(log_), c.after) << c.before;
  }
}

TEST_F(ActivityLogTest, MomentWithoutLocalTimeIsNotKept) {
  EXPECT_FALSE(activity_.AppendAnswer("Mail", -5));
  EXPECT_EQ(activity_.PendingCount(), 0);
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
      [this] { return activity_.AppendAnswer("Mail", UtcSeconds(2026, 12, 22, 8, 0, 0)); });
  ASSERT_NE(test_support::Outcome::CouldNotDropRoot, outcome);
  EXPECT_EQ(test_support::Outcome::False, outcome);
  EXPECT_EQ(ReadBytes(log_), "kept\r\n");
}

TEST_F(ActivityLogTest, FullDiskKeepsTheRecord) {
  activity_.SetPath("/dev/full");
  EXPECT_FALSE(activity_.AppendAnswer("Mail", kMail));
  EXPECT_EQ(activity_.LastProblem(), ActivityLog::Problem::DiskFull);
  EXPECT_EQ(activity_.PendingCount(), 1);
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
  bool written = activity_.AppendAnswer("Mail", kMail);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadBytes(log_), kQuitLine);
  EXPECT_EQ(activity_.PendingCount(), 1);
  EXPECT_TRUE(activity_.WritePending());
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
          for (Timestamp t = kMail;; t += 60) activity_.AppendAnswer(answer.c_str(), t);
        },
        delay);
    ASSERT_TRUE(activity_.AppendAnswer("Reading", kReading));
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

// The settings file turned read-only while records waited, so [Pending]
// cannot be cleared once the log is back: every start finds the records
// there again, and the log's tail shows they are in.
TEST_F(ActivityLogTest, ReadOnlySettingsFileWritesTheWaitingRecordsOnce) {
  WriteBytes(ini_, PendingSection({PendingValue(kMail, "one"), PendingValue(kMail + 60, "two")}));
  const std::string original = ReadBytes(ini_);
  chmod(ini_.c_str(), 0444);
  test_support::HandOver(dir_.path());
  const std::string log = log_;
  test_support::Outcome outcome = test_support::RunUnprivileged([this, &log] {
    bool all = true;
    for (int start = 1; start <= 3; ++start) {
      activity_.SetPath(log.c_str());
      std::string answer = "start " + std::to_string(start);
      all = activity_.AppendAnswer(answer.c_str(), kReading + 60 * start) && all;
    }
    activity_.SetPath(log.c_str());
    return activity_.WritePending() && activity_.PendingCount() == 0 && all;
  });
  ASSERT_NE(test_support::Outcome::CouldNotDropRoot, outcome);
  EXPECT_EQ(test_support::Outcome::True, outcome);
  EXPECT_EQ(ReadBytes(log_), "Tue Dec 22 09:00:00 2026\tone\r\n"
                             "Tue Dec 22 09:01:00 2026\ttwo\r\n"
                             "Tue Dec 22 10:01:00 2026\tstart 1\r\n"
                             "Tue Dec 22 10:02:00 2026\tstart 2\r\n"
                             "Tue Dec 22 10:03:00 2026\tstart 3\r\n");
  EXPECT_EQ(ReadBytes(ini_), original);
}

// A kill at any moment between the log's flush and the end of clearing
// [Pending] (a crash, a power cut), with the longest list of waiting
// records: the next start writes each of them once, in order, and none is
// lost. A kill inside the log's write may leave one torn line before them.
TEST_F(ActivityLogTest, KillWhileWaitingRecordsGoInWritesEachOnce) {
  const int count = PendingRecords::kMostWaiting;
  // Where the kills land depends on the machine's load: the runs go on,
  // within a bound, until enough of them came after the flush.
  const int kRuns = 40, kMostRuns = 120, kAfterTheFlush = kRuns / 10 + 1;
  std::vector<std::string> values, lines;
  for (int i = 0; i < count; ++i) {
    std::string answer = "Answer " + std::to_string(i);
    values.push_back(PendingValue(kMail + 60 * i, answer.c_str()));
    lines.push_back(Stamp(kMail + 60 * i) + "\t" + answer);
  }
  const std::string pending = PendingSection(values);
  const std::string log = log_;
  auto work = [this, &log] {
    activity_.SetPath(log.c_str());
    activity_.WritePending();
  };
  // One run unkilled tells how long the work takes; the kills spread over it.
  WriteBytes(ini_, pending);
  std::remove(log_.c_str());
  auto began = std::chrono::steady_clock::now();
  work();
  auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                  std::chrono::steady_clock::now() - began).count();
  // Spread evenly on a log scale, so reading [Pending] and the log's write,
  // which are over in a few milliseconds, get their share of the kills next
  // to its clearing, which takes a write for each record.
  std::mt19937 random(20261225);
  std::uniform_real_distribution<double> scale(std::log(50.0), std::log(took * 1.25 + 100));
  int kills = 0, betweenFlushAndClear = 0, twice = 0, lost = 0, torn = 0;
  int run = 0;
  for (; run < kMostRuns && (run < kRuns || betweenFlushAndClear < kAfterTheFlush); ++run) {
    WriteBytes(ini_, pending);
    std::remove(log_.c_str());
    int delay = static_cast<int>(std::exp(scale(random)));
    if (!test_support::KilledDuring(work, delay)) continue;
    ++kills;
    std::string before = ReadBytes(log_);
    if (before.size() >= 2 && before.compare(before.size() - 2, 2, "\r\n") == 0 &&
        std::count(before.begin(), before.end(), '\n') == count &&
        !PendingSlots(settings_, 1)[0].empty()) {
      ++betweenFlushAndClear;
    }
    activity_.SetPath(log_.c_str());  // the next start
    ASSERT_TRUE(activity_.WritePending());
    std::vector<std::string> records;
    const std::string text = ReadBytes(log_);
    for (size_t start = 0, end; start < text.size(); start = end + 2) {
      end = text.find("\r\n", start);
      ASSERT_NE(end, std::string::npos) << "the last record lacks its line end, run " << run;
      std::string line = text.substr(start, end - start);
      LogRecord::Line parsed;
      if (LogRecord::ParseLine(line.data(), static_cast<int>(line.size()), &parsed) ==
          LogRecord::Kind::Answer) {
        records.push_back(line);
      } else {
        ++torn;
      }
    }
    std::vector<std::string> unique(records);
    std::sort(unique.begin(), unique.end());
    if (std::unique(unique.begin(), unique.end()) != unique.end()) ++twice;
    for (const std::string& line : lines) {
      if (std::find(records.begin(), records.end(), line) == records.end()) {
        ++lost;
        break;
      }
    }
    EXPECT_EQ(activity_.PendingCount(), 0);
    EXPECT_EQ(ReadBytes(ini_).find("=\"A"), std::string::npos) << "an answer stays in [Pending]";
  }
  std::printf("%d runs, %d kills, %d between the log's flush and the end of clearing [Pending]; "
              "runs with a record twice: %d, with one lost: %d, torn lines: %d\n",
              run, kills, betweenFlushAndClear, twice, lost, torn);
  EXPECT_EQ(twice, 0);
  EXPECT_EQ(lost, 0);
  // Enough kills must land after the flush, or the test proved nothing.
  EXPECT_GE(betweenFlushAndClear, kAfterTheFlush);
}

TEST_F(ActivityLogTest, NewLogIsPrivate) {
  mode_t old = umask(0);
  activity_.AppendAnswer("Mail", kMail);
  umask(old);
  struct stat info;
  ASSERT_EQ(stat(log_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}
#endif

}  // namespace
