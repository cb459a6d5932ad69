#include "options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "prompt_scheduler.h"
#include "settings_file.h"
#include "test_support.h"
#include "text.h"

using Options::Refusal;
using test_support::ReadBytes;
using test_support::UtcSeconds;

namespace {

const Timestamp T = UtcSeconds(2026, 12, 22, 8, 0, 0);

struct FakeClock : Clock {
  Timestamp now = T;
  Timestamp Now() override { return now; }
};

// Counts the prompts, which close with `decision`; every other call is of no
// interest here.
struct FakeFrontEnd : FrontEnd {
  void RetryTrayAdd() override {}
  void ShowBusyIcon() override {}
  void ShowNormalIcon() override {}
  void Beep() override {}
  void StopTick() override {}
  void StartTick() override {}
  PromptDecision RunPrompt(const PromptRequest&) override {
    ++prompts;
    return decision;
  }
  void RequestStop() override {}
  void ReportLogProblem(const char*, ActivityLog::Problem) override {}
  void ShowWaitingRecords(int) override {}
  void ShowStatus(const StatusLine&) override {}
  int prompts = 0;
  PromptDecision decision;  // DontLog unless a test says otherwise
};

PromptDecision LogThis(const char* answer) {
  PromptDecision decision;
  decision.action = PromptDecision::LogThis;
  CopyText(decision.answer, sizeof decision.answer, answer);
  return decision;
}

#ifdef _WIN32
constexpr const char* kSeparators = "/\\";
#else
constexpr const char* kSeparators = "/";
#endif

// The C runtime's stat takes no trailing separator under Windows.
bool FolderExists(const char* folder) {
  std::string path = folder;
  if (path.size() > 1) path.pop_back();
  return test_support::Exists(path);
}

const Options::Folders kFolders = {kSeparators, FolderExists};

Options::Values Make(const std::string& minutes, bool silent, const std::string& logFile) {
  Options::Values values{};
  CopyText(values.minutes, sizeof values.minutes, minutes.c_str());
  values.silent = silent;
  CopyText(values.logFile, sizeof values.logFile, logFile.c_str());
  return values;
}

class OptionsTest : public testing::Test {
 protected:
  // A run whose last question was `minutesAgo` minutes ago.
  void StartWith(const std::string& vekKeys, int minutesAgo) {
    std::string mark = std::to_string(T - minutesAgo * 60);
    test_support::WriteBytes(ini_, "[VEK]\r\n" + vekKeys + "LastCheck=" + mark + "\r\nQuitTime=" +
                                       mark + "\r\n");
    scheduler_.Start(log_.c_str());
  }

  test_support::ScratchDir dir_;
  std::string ini_ = dir_.File("VEK.INI"), log_ = dir_.File("VEK.LOG");
  FakeClock clock_;
  FakeFrontEnd frontEnd_;
  PromptScheduler scheduler_{frontEnd_, clock_, SettingsFile(ini_.c_str()), AsciiCompareNoCase};
};

struct CheckCase {
  const char* name;
  std::string minutes;
  std::string logFile;  // "@" stands for the scratch folder and its separator
  Refusal minutesRefusal;
  Refusal logFileRefusal;
};

TEST_F(OptionsTest, CheckRefusesWhatCannotBeUsed) {
  std::string folder = dir_.path() + "/";
  // The longest value a path may have, in the scratch folder, and one more.
  std::string longest = folder + std::string(SettingsFile::kLongestValue - folder.size(), 'x');
  const CheckCase cases[] = {
      {"an hour, default log", "60", "", Refusal::None, Refusal::None},
      {"blanks around the number", " 5\t", "@VEK.LOG", Refusal::None, Refusal::None},
      {"shortest interval", "1", "diary.log", Refusal::None, Refusal::None},
      {"longest interval: a week", "10080", "", Refusal::None, Refusal::None},
      {"no interval", "0", "", Refusal::OutOfRange, Refusal::None},
      {"a week and a minute", "10081", "", Refusal::OutOfRange, Refusal::None},
      {"digits beyond any int", "999999999999999", "", Refusal::OutOfRange, Refusal::None},
      {"empty", "", "", Refusal::NotWholeNumber, Refusal::None},
      {"negative", "-5", "", Refusal::NotWholeNumber, Refusal::None},
      {"fraction", "5.5", "", Refusal::NotWholeNumber, Refusal::None},
      {"letters after digits", "15 min", "", Refusal::NotWholeNumber, Refusal::None},
      {"folder that is gone", "60", "@gone/VEK.LOG", Refusal::None, Refusal::FolderMissing},
      {"a folder, no file name", "60", "@", Refusal::None, Refusal::NoFileName},
      {"longest path", "60", longest, Refusal::None, Refusal::None},
      {"one character too long", "60", longest + "x", Refusal::None, Refusal::TooLong},
      {"both wrong", "x", "@gone/VEK.LOG", Refusal::NotWholeNumber, Refusal::FolderMissing},
  };
  for (const CheckCase& c : cases) {
    std::string logFile = c.logFile;
    if (!logFile.empty() && logFile[0] == '@') logFile = folder + logFile.substr(1);
    Options::Verdict verdict = Options::Check(Make(c.minutes, false, logFile), kFolders);
    EXPECT_EQ(verdict.minutes, c.minutesRefusal) << c.name;
    EXPECT_EQ(verdict.logFile, c.logFileRefusal) << c.name;
    EXPECT_EQ(verdict.Accepted(),
              c.minutesRefusal == Refusal::None && c.logFileRefusal == Refusal::None)
        << c.name;
  }
}

TEST_F(OptionsTest, ReadShowsTheValuesOfTheFile) {
  test_support::WriteBytes(ini_, "[VEK]\r\nMinutes=007\r\nSilent=1\r\nLogFile=D:\\diary.log\r\n");
  Options::Values values = Options::Read(scheduler_);
  EXPECT_STREQ(values.minutes, "7");
  EXPECT_TRUE(values.silent);
  EXPECT_STREQ(values.logFile, "D:\\diary.log");

  test_support::WriteBytes(ini_, "");
  values = Options::Read(scheduler_);
  EXPECT_STREQ(values.minutes, "60");
  EXPECT_FALSE(values.silent);
  EXPECT_STREQ(values.logFile, "");
}

TEST_F(OptionsTest, ApplyWritesTheSameKeysInTheSameFormat) {
  StartWith("Silent=0\r\nMinutes=60\r\n", 5);
  std::string before = ReadBytes(ini_);
  std::string other = dir_.File("other.log");
  EXPECT_TRUE(Options::Apply(Make(" 015 ", true, other), scheduler_, log_.c_str()));
  std::string mark = std::to_string(T - 5 * 60);
  EXPECT_EQ(ReadBytes(ini_), "[VEK]\r\nSilent=1\r\nMinutes=15\r\nLastCheck=" + mark +
                                 "\r\nQuitTime=" + std::to_string(T) + "\r\nLogFile=" + other +
                                 "\r\n");

  // An empty log file names the default place, as the start writes it.
  EXPECT_TRUE(Options::Apply(Make("15", true, ""), scheduler_, log_.c_str()));
  EXPECT_EQ(ReadBytes(ini_), "[VEK]\r\nSilent=1\r\nMinutes=15\r\nLastCheck=" + mark +
                                 "\r\nQuitTime=" + std::to_string(T) + "\r\nLogFile=" + log_ +
                                 "\r\n");
  EXPECT_NE(before, ReadBytes(ini_));
}

TEST_F(OptionsTest, ApplyTakesEffectWithoutARestart) {
  StartWith("Minutes=60\r\n", 20);  // 20 of 60 minutes gone
  clock_.now += 60;
  scheduler_.Tick();
  EXPECT_EQ(frontEnd_.prompts, 0);

  // A shorter interval that has run out already asks at the next tick.
  std::string other = dir_.File("other.log");
  ASSERT_TRUE(Options::Apply(Make("15", false, other), scheduler_, log_.c_str()));
  clock_.now += 60;
  scheduler_.Tick();
  EXPECT_EQ(frontEnd_.prompts, 1);

  // The next record goes into the new log.
  EXPECT_STREQ(scheduler_.Log().Path(), other.c_str());
  frontEnd_.decision = LogThis("reading");
  scheduler_.Ask(PromptOrigin::OnRequest);
  EXPECT_NE(ReadBytes(other).find("reading"), std::string::npos);
  EXPECT_EQ(ReadBytes(log_), "");

  // A longer one holds the next question back.
  ASSERT_TRUE(Options::Apply(Make("120", false, other), scheduler_, log_.c_str()));
  clock_.now += 100 * 60;
  scheduler_.Tick();
  EXPECT_EQ(frontEnd_.prompts, 2);
  clock_.now += 21 * 60;
  scheduler_.Tick();
  EXPECT_EQ(frontEnd_.prompts, 3);
}

// Records that wait for a log whose folder is gone go into the log the
// options name instead, none lost, even where the settings file could not
// keep them either.
TEST_F(OptionsTest, WaitingRecordsGoIntoTheNewLog) {
  StartWith("Minutes=60\r\nLogFile=" + dir_.File("gone/VEK.LOG") + "\r\n", 5);
  // A settings file that keeps nothing: its folder is gone too.
  std::filesystem::remove_all(dir_.path());
  for (const char* answer : {"first", "second"}) {
    frontEnd_.decision = LogThis(answer);
    scheduler_.Ask(PromptOrigin::OnRequest);
  }
  ASSERT_EQ(scheduler_.Log().PendingCount(), 2);

  test_support::ScratchDir elsewhere;
  std::string other = elsewhere.File("other.log");
  Options::Apply(Make("60", false, other), scheduler_, log_.c_str());
  EXPECT_EQ(scheduler_.Log().PendingCount(), 2);
  clock_.now += 60;
  scheduler_.Tick();  // tries the waiting records again
  EXPECT_EQ(scheduler_.Log().PendingCount(), 0);
  std::string written = ReadBytes(other);
  EXPECT_NE(written.find("first"), std::string::npos);
  EXPECT_NE(written.find("second"), std::string::npos);
}

}  // namespace
