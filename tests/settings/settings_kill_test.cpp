// The settings file survives a program killed at any moment of its writes
// (a crash, a power cut, the task manager): a child process does what the
// program does after "Log this" while the log is out of reach (the answer
// waits in [Pending], is promoted among the recent answers, the time marks
// follow) and is killed at random moments of it. Under Wine the kill is
// TerminateProcess, natively SIGKILL. No kept answer, time mark, option or
// waiting record may be lost, and the next write removes what a killed write
// left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "activity_log.h"
#include "pending_records.h"
#include "recent_answers.h"
#include "settings_file.h"
#include "test_support.h"
#include "text.h"

namespace {

using test_support::ReadBytes;
using test_support::ScratchDir;
using test_support::WriteBytes;

constexpr Timestamp kBefore = 1766390000;  // the marks as the file has them
constexpr Timestamp kNow = 1766394000;     // the moment of the answer
const char* const kWaiting[] = {"\"A1766380000 reading mail\"", "\"Q1766383600\"",
                                "\"A1766387200 lunch\""};
const char kAnswers[] = "ABCDEFGHIJ";  // Job0 to Job9; J drops out

// A settings file as the program leaves it after a while: options, marks,
// ten recent answers and three records waiting for a log out of reach.
std::string StartingFile() {
  std::string text = "[VEK]\r\nSilent=0\r\nMinutes=45\r\nLogFile=\r\n";
  text += "LastCheck=" + std::to_string(kBefore) + "\r\nQuitTime=" + std::to_string(kBefore) +
          "\r\n\r\n[Latest]\r\n";
  for (int slot = 0; slot < 10; ++slot) {
    text += "Job" + std::to_string(slot) + "=" + std::string(40, kAnswers[slot]) + "\r\n";
  }
  text += "\r\n[Pending]\r\n";
  for (int i = 0; i < 3; ++i) text += "Record" + std::to_string(i) + "=" + kWaiting[i] + "\r\n";
  return text;
}

// What the program does after "Log this" with the log out of reach.
void LogThisWithTheLogAway(const SettingsFile& settings, const std::string& missingLog) {
  ActivityLog log(settings);
  log.SetPath(missingLog.c_str());  // takes up the waiting records
  const std::string answer(40, 'N');
  log.AppendAnswer(answer.c_str(), kNow);
  RecentAnswers(settings).Promote(answer.c_str(), AsciiCompareNoCase);
  settings.WriteTimestamp(SettingsFile::kLastCheck, kNow);
  settings.WriteTimestamp(SettingsFile::kQuitTime, kNow);
}

std::string Value(const SettingsFile& settings, const char* section, const char* key) {
  char value[kPathSize];
  settings.ReadText(section, key, "", value, kPathSize - 1);
  return value;
}

// What a kill may not take: the reasons it did, or "" when all is there.
std::string Losses(const SettingsFile& settings) {
  std::string lost;
  std::vector<std::string> slots;
  for (int slot = 0; slot < 10; ++slot) {
    slots.push_back(Value(settings, "Latest", ("Job" + std::to_string(slot)).c_str()));
  }
  for (int slot = 0; slot < 9; ++slot) {
    if (std::find(slots.begin(), slots.end(), std::string(40, kAnswers[slot])) == slots.end()) {
      lost += std::string(" answer ") + kAnswers[slot];
    }
  }
  for (const char* mark : {SettingsFile::kLastCheck, SettingsFile::kQuitTime}) {
    const std::string value = Value(settings, "VEK", mark);
    if (value != std::to_string(kBefore) && value != std::to_string(kNow)) {
      lost += std::string(" ") + mark;
    }
  }
  if (Value(settings, "VEK", "Minutes") != "45") lost += " Minutes";
  PendingRecords pending(settings);
  pending.Load();
  for (int i = 0; i < 3; ++i) {
    // The moment after the quote and the letter tells the records apart.
    if (i >= pending.Count() ||
        SettingsFile::ParseNumber(kWaiting[i] + 2) != pending.At(i).moment) {
      lost += " waiting record " + std::to_string(i);
    }
  }
  return lost;
}

class SettingsKill : public ::testing::Test {
 protected:
  ScratchDir folder_;
  const std::string ini_ = folder_.File("VEK.INI");
  const SettingsFile settings_{ini_.c_str()};
  // A folder that is not there: the log cannot take the answer.
  const std::string missingLog_ = folder_.File("gone/VEK.LOG");
};

#ifdef _WIN32
constexpr const char* kChildVariable = "VEK_KILL_CHILD_INI";

// The child of the kill loop below, run by it alone.
TEST_F(SettingsKill, Child) {
  const char* ini = std::getenv(kChildVariable);
  if (ini == nullptr || ini[0] == '\0') GTEST_SKIP() << "the child of KillDuringWritesLosesNothing";
  const std::string log = std::string(ini) + ".gone\\VEK.LOG";
  if (!test_support::ChildWorkBegins()) GTEST_SKIP();
  LogThisWithTheLogAway(SettingsFile(ini), log);
}
#endif

TEST_F(SettingsKill, KillDuringWritesLosesNothing) {
  const std::string start = StartingFile();
  std::mt19937 random(20261225);
  // Runs go on until this many kills came before the child had finished and
  // some caught it inside a write and between two writes, within a bound:
  // where the kills land depends on the machine's load.
  constexpr int kKills = 80;
  constexpr int kMostRuns = 300;
#ifdef _WIN32
  // Fourteen flushed writes take about 20 ms under Wine.
  std::uniform_int_distribution<int> delay(0, 25);
  const char* const kDelayUnit = " ms";
  _putenv_s(kChildVariable, ini_.c_str());
#else
  std::uniform_int_distribution<int> delay(0, 8000);
  const char* const kDelayUnit = " us";
#endif
  int killed = 0, insideAWrite = 0, amidTheWork = 0, losses = 0;
  int run = 0;
  for (; run < kMostRuns && (killed < kKills || insideAWrite == 0 || amidTheWork == 0); ++run) {
    WriteBytes(ini_, start);
    const int wait = delay(random);
#ifdef _WIN32
    const bool wasKilled = test_support::KilledDuringChild("SettingsKill.Child", wait);
#else
    const bool wasKilled =
        test_support::KilledDuring([&] { LogThisWithTheLogAway(settings_, missingLog_); }, wait);
#endif
    if (wasKilled) ++killed;
    // A temporary file left beside it: the kill came inside a write.
    if (folder_.Names().size() > 1) ++insideAWrite;
    // Some writes done, not the last one.
    const std::string bytes = ReadBytes(ini_);
    if (wasKilled && bytes != start && Value(settings_, "VEK", "QuitTime") != std::to_string(kNow)) {
      ++amidTheWork;
    }
    const std::string lost = Losses(settings_);
    if (!lost.empty()) {
      ++losses;
      ADD_FAILURE() << "killed after " << wait << kDelayUnit << ", lost:" << lost << "\nfile ("
                    << bytes.size() << " bytes):\n"
                    << bytes.substr(0, 400);
    }
    // The next write takes away what the killed one left.
    settings_.WriteText("VEK", "Silent", "1");
    EXPECT_EQ(std::vector<std::string>{"VEK.INI"}, folder_.Names()) << "leftover after run " << run;
  }
#ifdef _WIN32
  _putenv_s(kChildVariable, "");
#endif
  std::printf("runs: %d, kills: %d, inside a write (a temporary file left): %d, after some of the writes: "
              "%d, kills that lost something: %d\n",
              run, killed, insideAWrite, amidTheWork, losses);
  EXPECT_EQ(0, losses);
  EXPECT_GE(killed, kKills);
  // The kills must have caught writes in the middle, or the test proved nothing.
  EXPECT_GT(insideAWrite, 0);
  EXPECT_GT(amidTheWork, 0);
}

}  // namespace
