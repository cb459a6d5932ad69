#include "prompt_scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "activity_log.h"
#include "recent_answers.h"
#include "settings_file.h"
#include "test_support.h"
#include "text.h"
#include "time_zone.h"

using test_support::ReadBytes;
using test_support::UtcSeconds;
using Calls = std::vector<std::string>;

namespace {

const Timestamp T = UtcSeconds(2026, 12, 22, 8, 0, 0);  // 09:00 in Berlin
constexpr Timestamp kPromptSeconds = 30;                 // how long each prompt stays open

const Calls kAutomaticPrompt = {"RetryTrayAdd", "ShowBusyIcon", "Beep",          "StopTick",
                                "RunPrompt",    "StartTick",    "ShowNormalIcon"};
const Calls kTickOnly = {"RetryTrayAdd"};

struct FakeClock : Clock {
  Timestamp now = T;
  Timestamp Now() override { return now; }
};

// Records the calls; a prompt takes kPromptSeconds of the fake clock, may run
// something inside the dialog's loop, and closes with `decision`.
struct FakeFrontEnd : FrontEnd {
  FakeFrontEnd(FakeClock& clock, const SettingsFile& settings) : clock(clock), settings(settings) {}
  void RetryTrayAdd() override { calls.push_back("RetryTrayAdd"); }
  void ShowBusyIcon() override { calls.push_back("ShowBusyIcon"); }
  void ShowPausedIcon() override { calls.push_back("ShowPausedIcon"); }
  void UseHotkey(const Hotkey::Combination& combination) override {
    calls.push_back("UseHotkey " + Hotkey::Format(combination));
  }
  void ReportSettingProblem(SettingProblem problem, const char* value) override {
    calls.push_back("ReportSettingProblem " + std::to_string(static_cast<int>(problem)) + " " + value);
  }
  void ShowNormalIcon() override {
    calls.push_back("ShowNormalIcon");
    char lastCheck[32];
    settings.ReadText("VEK", "LastCheck", "", lastCheck, sizeof lastCheck);
    lastCheckAtNormalIcon = lastCheck;
  }
  void Beep() override { calls.push_back("Beep"); }
  void StopTick() override { calls.push_back("StopTick"); }
  void StartTick() override { calls.push_back("StartTick"); }
  PromptDecision RunPrompt(const PromptRequest& request) override {
    calls.push_back("RunPrompt");
    requests.push_back(request);
    ++prompts;
    if (duringPrompt) duringPrompt();
    clock.now += kPromptSeconds;
    return decision;
  }
  void RequestStop() override { calls.push_back("RequestStop"); }
  void ReportLogProblem(const char* logPath, ActivityLog::Problem problem) override {
    calls.push_back("ReportLogProblem " + std::string(logPath) + " " +
                    std::to_string(static_cast<int>(problem)));
  }
  void ShowWaitingRecords(int count) override {
    calls.push_back("ShowWaitingRecords " + std::to_string(count));
  }
  // Kept apart from `calls`: every tick shows it.
  void ShowStatus(const StatusLine& status) override { statuses.push_back(status); }

  FakeClock& clock;
  const SettingsFile& settings;  // the scheduler's
  Calls calls;
  int prompts = 0;
  std::vector<PromptRequest> requests;  // what each prompt was asked to show
  std::vector<StatusLine> statuses;     // each tooltip status, in order
  std::string lastCheckAtNormalIcon;
  std::function<void()> duringPrompt;
  PromptDecision decision;  // DontLog unless a test says otherwise
};

PromptDecision Decide(PromptDecision::Action action, const char* answer = "") {
  PromptDecision decision;
  decision.action = action;
  CopyText(decision.answer, sizeof decision.answer, answer);
  return decision;
}

class PromptSchedulerTest : public testing::Test {
 protected:
  void SetUp() override {
    test_support::SetTimeZone(test_support::kBerlin);
    LogRecord::InitTimeZone();
  }
  void StartWith(const std::string& iniText) {
    if (!iniText.empty()) test_support::WriteBytes(ini_, iniText);
    scheduler_.Start(log_.c_str());
  }
  std::string Recent(int slot) {
    char key[] = "JobX";
    key[3] = static_cast<char>('0' + slot);
    char value[kAnswerSize];
    settings_.ReadText("Latest", key, "<absent>", value, sizeof value);
    return value;
  }
  std::string Value(const char* key) {
    char value[kPathSize];
    settings_.ReadText("VEK", key, "<absent>", value, sizeof value);
    return value;
  }
  Timestamp Mark(const char* key) { return SettingsFile::ParseNumber(Value(key).c_str()); }
  std::string StampLine(Timestamp moment, const char* rest) {
    char stamp[ActivityLog::kStampLength + 1];
    EXPECT_TRUE(ActivityLog::FormatTimeStamp(moment, stamp));
    return std::string(stamp) + rest;
  }
  // Ticks once a minute until a prompt opens or `limit` seconds pass;
  // returns the moment of that tick, or 0.
  Timestamp TickUntilPrompt(Timestamp limit) {
    int before = frontEnd_.prompts;
    for (Timestamp start = clock_.now; clock_.now - start < limit;) {
      clock_.now += 60;
      Timestamp tick = clock_.now;
      scheduler_.Tick();
      if (frontEnd_.prompts > before) return tick;
    }
    return 0;
  }

  // Ticks once a minute up to `end`; the moments of the ticks that asked.
  std::vector<Timestamp> PromptsUntil(Timestamp end) {
    std::vector<Timestamp> asked;
    while (clock_.now + 60 <= end) {
      clock_.now += 60;
      Timestamp tick = clock_.now;
      int before = frontEnd_.prompts;
      scheduler_.Tick();
      if (frontEnd_.prompts > before) asked.push_back(tick);
    }
    return asked;
  }

  test_support::ScratchDir dir_;
  std::string ini_ = dir_.File("VEK.INI"), log_ = dir_.File("VEK.LOG");
  const SettingsFile settings_{ini_.c_str()};
  FakeClock clock_;
  FakeFrontEnd frontEnd_{clock_, settings_};
  PromptScheduler scheduler_{frontEnd_, clock_, settings_, AsciiCompareNoCase};
};

std::string Ini(const std::string& vekKeys) { return "[VEK]\r\n" + vekKeys; }
std::string Marks(Timestamp lastCheck, Timestamp quitTime) {
  return "LastCheck=" + std::to_string(lastCheck) + "\r\nQuitTime=" + std::to_string(quitTime) +
         "\r\n";
}

struct StartCase {
  const char* name;
  std::string ini;            // empty: no settings file at all
  Calls calls;                // made by Start, its first tick included
  Timestamp quitMarker;       // 0: the log gets no quit marker
  Timestamp lastCheckAfter;
  Timestamp quitTimeAfter;
};

TEST_F(PromptSchedulerTest, StartDecidesQuitMarkerAndFirstPrompt) {
  const Timestamp closed = T + kPromptSeconds;
  const Timestamp i64min = std::numeric_limits<Timestamp>::min();
  const StartCase cases[] = {
      {"first run", "", kAutomaticPrompt, 0, closed, closed},
      {"five minutes after the last prompt", Ini("Minutes=60\r\n" + Marks(T - 300, T - 240)),
       kTickOnly, 0, T - 300, T},
      {"next morning", Ini(Marks(T - 15 * 3600, T - 14 * 3600)), kAutomaticPrompt,
       T - 14 * 3600, closed, closed},
      {"exactly one interval: not yet", Ini(Marks(T - 3600, T - 3000)), kTickOnly, 0, T - 3600, T},
      {"one second more", Ini(Marks(T - 3601, T - 3000)), kAutomaticPrompt, T - 3000, closed,
       closed},
      {"no quit time known", Ini(Marks(T - 7200, 0)), kAutomaticPrompt, 0, closed, closed},
      {"quit time before 1970", Ini(Marks(T - 7200, -100)), kAutomaticPrompt, 0, closed, closed},
      {"minutes 0", Ini("Minutes=0\r\n" + Marks(T - 1, T - 1)), kAutomaticPrompt, T - 1, closed,
       closed},
      {"minutes 0, closed this very second", Ini("Minutes=0\r\n" + Marks(T, T)), kTickOnly, 0, T,
       T},
      {"minutes below 0", Ini("Minutes=-5\r\n" + Marks(T, T - 10)), kAutomaticPrompt, T - 10,
       closed, closed},
      {"silent", Ini("Silent=1\r\n" + Marks(0, 0)),
       {"RetryTrayAdd", "ShowBusyIcon", "StopTick", "RunPrompt", "StartTick", "ShowNormalIcon"},
       0, closed, closed},
      {"minutes too large to wrap", Ini("Minutes=99999999\r\n" + Marks(1, 1)), kTickOnly, 0, 1, T},
      {"clock set back before the last prompt", Ini(Marks(T + 1000, T + 900)), kTickOnly, 0,
       T + 1000, T},
      {"extreme marks", Ini(Marks(i64min, i64min)), kAutomaticPrompt, 0, closed, closed},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(ini_.c_str());
    std::remove(log_.c_str());
    frontEnd_.calls.clear();
    clock_.now = T;
    PromptScheduler scheduler(frontEnd_, clock_, settings_, AsciiCompareNoCase);
    if (!c.ini.empty()) test_support::WriteBytes(ini_, c.ini);
    scheduler.Start(log_.c_str());

    EXPECT_EQ(frontEnd_.calls, c.calls);
    EXPECT_EQ(ReadBytes(log_), c.quitMarker ? StampLine(c.quitMarker, "\t-quit-\r\n\r\n") : "");
    EXPECT_EQ(Mark("LastCheck"), c.lastCheckAfter);
    EXPECT_EQ(Mark("QuitTime"), c.quitTimeAfter);
    EXPECT_EQ(Value("LogFile"), log_);
  }
}

// A continued run is a start in every way but the quit marker: the prompt
// that is due still comes, the marks and the log path are as after Start.
TEST_F(PromptSchedulerTest, ContinuedRunWritesNoQuitMarker) {
  const Timestamp closed = T + kPromptSeconds;
  const StartCase cases[] = {
      {"prompt due", Ini(Marks(T - 15 * 3600, T - 14 * 3600)), kAutomaticPrompt, 0, closed,
       closed},
      {"prompt not due", Ini("Minutes=60\r\n" + Marks(T - 300, T - 240)), kTickOnly, 0, T - 300,
       T},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(log_.c_str());
    frontEnd_.calls.clear();
    clock_.now = T;
    PromptScheduler scheduler(frontEnd_, clock_, settings_, AsciiCompareNoCase);
    test_support::WriteBytes(ini_, c.ini);
    scheduler.Continue(log_.c_str());

    EXPECT_EQ(frontEnd_.calls, c.calls);
    EXPECT_EQ(ReadBytes(log_), "");
    EXPECT_EQ(Mark("LastCheck"), c.lastCheckAfter);
    EXPECT_EQ(Mark("QuitTime"), c.quitTimeAfter);
    EXPECT_EQ(Value("LogFile"), log_);
  }
}

TEST_F(PromptSchedulerTest, FirstRunCreatesTheSettingsFile) {
  StartWith("");
  EXPECT_EQ(Value("Silent"), "0");
  EXPECT_EQ(Value("Minutes"), "60");
  EXPECT_EQ(Value("LogFile"), log_);
  EXPECT_FALSE(test_support::Exists(log_));  // nothing to log yet
}

TEST_F(PromptSchedulerTest, LogFileSettingIsKeptAndUsed) {
  std::string other = dir_.File("diary.txt");
  StartWith(Ini("LogFile=" + other + "\r\n" + Marks(T - 7200, T - 7000)));
  EXPECT_EQ(Value("LogFile"), other);
  EXPECT_EQ(ReadBytes(other), StampLine(T - 7000, "\t-quit-\r\n\r\n"));
  EXPECT_STREQ(scheduler_.Log().Path(), other.c_str());
}

TEST_F(PromptSchedulerTest, PromptComesOneIntervalAfterTheLastOneClosed) {
  StartWith(Ini(Marks(T - 300, T - 240)));
  EXPECT_EQ(TickUntilPrompt(3 * 3600), T + 3360);  // the first tick past 55 minutes
  // The next one follows an interval after that prompt closed.
  Timestamp closed = clock_.now;
  EXPECT_EQ(TickUntilPrompt(3 * 3600), closed + 3660);
}

TEST_F(PromptSchedulerTest, ExactlyOneIntervalWaitsForTheNextTick) {
  StartWith(Ini(Marks(T - 3600, T - 3000)));
  EXPECT_EQ(frontEnd_.prompts, 0);
  EXPECT_EQ(TickUntilPrompt(60), T + 60);
}

TEST_F(PromptSchedulerTest, HeartbeatWritesQuitTimeAfterMoreThanTenMinutes) {
  StartWith(Ini(Marks(T - 60, T - 60)));
  EXPECT_EQ(Mark("QuitTime"), T);  // the first tick always writes
  for (int minute = 1; minute <= 10; ++minute) {
    clock_.now = T + minute * 60;
    scheduler_.Tick();
  }
  EXPECT_EQ(Mark("QuitTime"), T);  // 600 seconds is not more than 600
  clock_.now = T + 660;
  scheduler_.Tick();
  EXPECT_EQ(Mark("QuitTime"), T + 660);
}

struct SetBackCase {
  const char* name;
  Timestamp lastCheck;  // the marks at start, the clock at T
  Timestamp setBackTo;  // the clock at the next tick
  Timestamp quitTimeAfterTick;
  Timestamp promptAt;   // the first tick that asks, a minute apart from then on
};

// A clock set back by less than an interval holds the prompts until it has
// caught up; by more (a mark further ahead than one interval), waiting could
// take days, so the marks count as now and asking resumes one interval later.
// The heartbeat never waits for the clock: "QuitTime" is written at the
// first tick after the clock went back, and is never ahead of the clock nor
// older than the heartbeat period and a tick, so a kill at any moment
// leaves a quit time that was true.
TEST_F(PromptSchedulerTest, ClockSetBack) {
  const SetBackCase cases[] = {
      {"less than the heartbeat period", T, T - 100, T - 100, T + 3620},
      {"less than an interval", T + 1000, T - 500, T - 500, T + 4660},
      {"more than an interval", T + 1000, T - 5000, T - 5000, T - 5000 + 3660},
      {"marks days ahead", T + 5 * 86400, T, T, T + 3660},
  };
  for (const SetBackCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(ini_.c_str());
    clock_.now = T;
    PromptScheduler scheduler(frontEnd_, clock_, settings_, AsciiCompareNoCase);
    test_support::WriteBytes(ini_, Ini(Marks(c.lastCheck, c.lastCheck - 100)));
    scheduler.Start(log_.c_str());
    clock_.now = c.setBackTo;
    scheduler.Tick();
    EXPECT_EQ(Mark("QuitTime"), c.quitTimeAfterTick);
    int before = frontEnd_.prompts;
    Timestamp asked = 0;
    int untrueQuitTimes = 0;
    for (Timestamp tick = c.setBackTo + 60; tick < T + 6 * 86400 && asked == 0; tick += 60) {
      clock_.now = tick;
      scheduler.Tick();
      if (frontEnd_.prompts > before) asked = tick;
      Timestamp quitTime = Mark("QuitTime");
      if (quitTime > clock_.now || clock_.now - quitTime > 600 + 60) ++untrueQuitTimes;
    }
    EXPECT_EQ(asked, c.promptAt);
    EXPECT_EQ(untrueQuitTimes, 0);
  }
}

// After sleep or hibernation the clock jumps ahead: the first tick asks.
TEST_F(PromptSchedulerTest, FirstTickAfterSleepAsks) {
  StartWith(Ini(Marks(T - 60, T - 60)));
  clock_.now = T + 8 * 3600;
  frontEnd_.calls.clear();
  scheduler_.Tick();
  EXPECT_EQ(frontEnd_.prompts, 1);
  EXPECT_EQ(Mark("QuitTime"), T + 8 * 3600 + kPromptSeconds);
}

TEST_F(PromptSchedulerTest, ClickWhilePromptIsOpenChangesNothing) {
  frontEnd_.duringPrompt = [this] { scheduler_.Ask(PromptOrigin::OnRequest); };
  StartWith("");
  EXPECT_EQ(frontEnd_.calls, kAutomaticPrompt);
  EXPECT_EQ(frontEnd_.prompts, 1);
  ASSERT_EQ(frontEnd_.requests.size(), 1u);
  EXPECT_EQ(frontEnd_.requests[0].origin, PromptOrigin::Automatic);
}

TEST_F(PromptSchedulerTest, PromptOnRequestNeverBeeps) {
  StartWith(Ini(Marks(T - 60, T - 60)));
  frontEnd_.calls.clear();
  scheduler_.Ask(PromptOrigin::OnRequest);
  EXPECT_EQ(frontEnd_.calls,
            (Calls{"ShowBusyIcon", "StopTick", "RunPrompt", "StartTick", "ShowNormalIcon"}));
  ASSERT_EQ(frontEnd_.requests.size(), 1u);
  EXPECT_EQ(frontEnd_.requests[0].origin, PromptOrigin::OnRequest);
  EXPECT_FALSE(scheduler_.PromptOpen());
  EXPECT_EQ(Mark("LastCheck"), T + kPromptSeconds);
}

// What the prompt is handed: guarded or live by its origin, the recent
// answers as the settings file holds them now, the most recent one first
// in the field, the field's bound and the scheduler's comparison.
struct RequestCase {
  const char* name;
  PromptOrigin origin;
  std::string latest;  // the "Latest" section
  bool guarded;
  int guardMs;
  std::vector<std::string> listed;
  std::string initial;
};

TEST_F(PromptSchedulerTest, RequestTellsThePromptWhatToShow) {
  const RequestCase cases[] = {
      {"automatic, no answers yet", PromptOrigin::Automatic, "", true, 1500, {}, ""},
      {"on request, no answers yet", PromptOrigin::OnRequest, "", false, 0, {}, ""},
      {"automatic, two answers", PromptOrigin::Automatic, "Job0=Mail\r\nJob1=Reading\r\n", true,
       1500, {"Mail", "Reading"}, "Mail"},
      {"on request, up to the first gap", PromptOrigin::OnRequest,
       "Job0=Mail\r\nJob1=Reading\r\nJob3=Lost\r\n", false, 0, {"Mail", "Reading"}, "Mail"},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::WriteBytes(ini_, Ini(Marks(T - 60, T - 60)) + "[Latest]\r\n" + c.latest);
    frontEnd_.requests.clear();
    scheduler_.Ask(c.origin);
    ASSERT_EQ(frontEnd_.requests.size(), 1u);
    const PromptRequest& request = frontEnd_.requests[0];
    EXPECT_EQ(request.origin, c.origin);
    EXPECT_EQ(request.guarded, c.guarded);
    EXPECT_EQ(request.guardMs, c.guardMs);
    std::vector<std::string> listed(request.recent.entries,
                                    request.recent.entries + request.recent.count);
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(std::string(request.Initial()), c.initial);
    EXPECT_EQ(request.fieldLimit, 1024);
    EXPECT_EQ(request.compare, &AsciiCompareNoCase);
  }
}

// The keys' rule both dialogs follow.
TEST(PromptKeysTest, EnterAndEscCountOnlyOnceLive) {
  struct {
    PromptKey key;
    bool live;
    bool counts;
    PromptDecision::Action action;
  } const cases[] = {
      {PromptKey::Enter, true, true, PromptDecision::LogThis},
      {PromptKey::Escape, true, true, PromptDecision::DontLog},
      {PromptKey::Enter, false, false, PromptDecision::Stop},
      {PromptKey::Escape, false, false, PromptDecision::Stop},
  };
  for (const auto& c : cases) {
    PromptDecision::Action action = PromptDecision::Stop;  // untouched when it does not count
    EXPECT_EQ(ChoiceForKey(c.key, c.live, &action), c.counts);
    EXPECT_EQ(action, c.action);
  }
}

// One reason per problem, the same on both systems.
TEST(LogReasonTest, EachProblemHasItsReason) {
  using P = ActivityLog::Problem;
  const std::pair<P, LogReason> cases[] = {
      {P::FolderMissing, LogReason::FolderMissing}, {P::NoAccess, LogReason::NoAccess},
      {P::DiskFull, LogReason::DiskFull},           {P::NotAFile, LogReason::NotAFile},
      {P::PathTooLong, LogReason::PathTooLong},     {P::Other, LogReason::CannotWrite},
      {P::None, LogReason::CannotWrite},
  };
  for (const auto& c : cases) EXPECT_EQ(ReasonFor(c.first), c.second);
}

TEST_F(PromptSchedulerTest, NormalIconReturnsOnlyAfterTheMarksAreWritten) {
  StartWith("");
  EXPECT_EQ(frontEnd_.lastCheckAtNormalIcon, std::to_string(T + kPromptSeconds));
}

TEST_F(PromptSchedulerTest, SilentIsReadAtEachBeep) {
  StartWith(Ini("Minutes=0\r\n" + Marks(T - 60, T - 60)));
  ASSERT_GT(frontEnd_.calls.size(), 2u);
  EXPECT_EQ(frontEnd_.calls[2], "Beep");
  settings_.WriteText("VEK", "Silent", "1");
  frontEnd_.calls.clear();
  TickUntilPrompt(120);
  EXPECT_EQ(frontEnd_.calls, (Calls{"RetryTrayAdd", "ShowBusyIcon", "StopTick", "RunPrompt",
                                 "StartTick", "ShowNormalIcon"}));
}

TEST_F(PromptSchedulerTest, SessionEndWritesQuitTimeButNotTheHeartbeat) {
  StartWith(Ini(Marks(T - 60, T - 60)));
  clock_.now = T + 100;
  scheduler_.OnSessionEnd();
  EXPECT_EQ(Mark("QuitTime"), T + 100);
  clock_.now = T + 601;  // more than 600 after the last heartbeat, at T
  scheduler_.Tick();
  EXPECT_EQ(Mark("QuitTime"), T + 601);
}

TEST_F(PromptSchedulerTest, SessionEndDuringPromptIsWrittenAtOnce) {
  Timestamp quitTimeInside = 0;
  frontEnd_.duringPrompt = [this, &quitTimeInside] {
    clock_.now += 5;
    scheduler_.OnSessionEnd();
    quitTimeInside = Mark("QuitTime");
  };
  StartWith("");
  EXPECT_EQ(quitTimeInside, T + 5);
  EXPECT_EQ(Mark("QuitTime"), T + 5 + kPromptSeconds);
}

TEST_F(PromptSchedulerTest, QuitWritesQuitTimeThenStopsWithoutAsking) {
  StartWith(Ini(Marks(T - 60, T - 60)));
  frontEnd_.calls.clear();
  clock_.now = T + 100;
  EXPECT_TRUE(scheduler_.Quit());
  EXPECT_EQ(frontEnd_.calls, (Calls{"RequestStop"}));
  EXPECT_EQ(frontEnd_.prompts, 0);
  EXPECT_EQ(Mark("QuitTime"), T + 100);
  EXPECT_EQ(Mark("LastCheck"), T - 60);
  EXPECT_FALSE(std::filesystem::exists(log_));
}

TEST_F(PromptSchedulerTest, QuitWhilePromptIsOpenIsRefused) {
  bool quitInside = true;
  Calls callsInside;
  frontEnd_.duringPrompt = [this, &quitInside, &callsInside] {
    quitInside = scheduler_.Quit();
    callsInside = frontEnd_.calls;
  };
  StartWith("");
  EXPECT_FALSE(quitInside);
  EXPECT_EQ(std::count(frontEnd_.calls.begin(), frontEnd_.calls.end(), "RequestStop"), 0);
  EXPECT_EQ(callsInside.back(), "RunPrompt");
}

TEST_F(PromptSchedulerTest, EveryTickRetriesTheTrayIcon) {
  StartWith(Ini(Marks(T - 60, T - 60)));
  frontEnd_.calls.clear();
  for (int i = 1; i <= 3; ++i) {
    clock_.now = T + 60 * i;
    scheduler_.Tick();
  }
  EXPECT_EQ(frontEnd_.calls, (Calls{"RetryTrayAdd", "RetryTrayAdd", "RetryTrayAdd"}));
}

// The whole road of one answer, from the decision the prompt reports to
// what stands in the log and the settings file afterwards.
struct DecisionCase {
  const char* name;
  Timestamp openedAt;  // the prompt closes kPromptSeconds later
  PromptDecision decision;
  std::string logLine;  // after the stamp of the moment the prompt closed
  std::string job0;     // "Latest" before: Job0=Mail, Job1=Reading
  std::string job1;
  bool stops;
};

TEST_F(PromptSchedulerTest, TheDecisionIsCarriedOutByTheCore) {
  const Timestamp april = UtcSeconds(2026, 4, 1, 10, 0, 0);
  const DecisionCase cases[] = {
      {"log this", T, Decide(PromptDecision::LogThis, "Programming"), "\tProgramming\r\n",
       "Programming", "Mail", false},
      {"log this again", T, Decide(PromptDecision::LogThis, "mail"), "\tmail\r\n", "mail",
       "Reading", false},
      {"log an empty answer", T, Decide(PromptDecision::LogThis, ""), "\t\r\n", "", "Mail",
       false},
      {"line breaks become blanks", T, Decide(PromptDecision::LogThis, "a\r\n[VEK]\nb"),
       "\ta  [VEK] b\r\n", "a  [VEK] b", "Mail", false},
      {"first of April: wrapped in the log only", april,
       Decide(PromptDecision::LogThis, "Reading"), "\tHaving great fun (Reading)\r\n",
       "Reading", "Mail", false},
      {"don't log", T, Decide(PromptDecision::DontLog, "ignored"), "", "Mail", "Reading", false},
      {"stop", T, Decide(PromptDecision::Stop, "ignored"), "", "Mail", "Reading", true},
  };
  for (const DecisionCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(log_.c_str());
    test_support::WriteBytes(ini_, Ini(Marks(c.openedAt - 60, c.openedAt - 60)) +
                                       "[Latest]\r\nJob0=Mail\r\nJob1=Reading\r\n");
    clock_.now = c.openedAt;
    PromptScheduler scheduler(frontEnd_, clock_, settings_, AsciiCompareNoCase);
    scheduler.Start(log_.c_str());
    frontEnd_.calls.clear();
    frontEnd_.decision = c.decision;
    scheduler.Ask(PromptOrigin::OnRequest);

    const Timestamp closed = c.openedAt + kPromptSeconds;
    EXPECT_EQ(ReadBytes(log_), c.logLine.empty() ? "" : StampLine(closed, c.logLine.c_str()));
    EXPECT_EQ(Recent(0), c.job0);
    EXPECT_EQ(Recent(1), c.job1);
    EXPECT_EQ(Mark("LastCheck"), closed);
    EXPECT_EQ(Mark("QuitTime"), closed);
    Calls expected = {"ShowBusyIcon", "StopTick", "RunPrompt", "StartTick", "ShowNormalIcon"};
    // The end of the run is asked for last, after everything is written.
    if (c.stops) expected.push_back("RequestStop");
    EXPECT_EQ(frontEnd_.calls, expected);
  }
}

// Two schedulers in one process (a second diary, two tests at once), each
// with its own settings file and log, one of them out of reach: each answer,
// mark and waiting record stays with its own.
TEST_F(PromptSchedulerTest, TwoSchedulersSideBySideKeepToTheirOwnFiles) {
  test_support::ScratchDir otherDir;
  const std::string otherIni = otherDir.File("VEK.INI"), otherLog = otherDir.File("VEK.LOG");
  FakeClock otherClock;
  const SettingsFile otherSettings(otherIni.c_str());
  FakeFrontEnd otherFrontEnd(otherClock, otherSettings);
  PromptScheduler other(otherFrontEnd, otherClock, otherSettings, AsciiCompareNoCase);
  const std::string gone = dir_.File("gone/VEK.LOG");
  StartWith(Ini("LogFile=" + gone + "\r\n" + Marks(T - 60, T - 60)));
  test_support::WriteBytes(otherIni, Ini(Marks(T - 60, T - 60)));
  other.Start(otherLog.c_str());

  frontEnd_.decision = Decide(PromptDecision::LogThis, "Mail");
  scheduler_.Ask(PromptOrigin::OnRequest);
  otherClock.now = T + 5;
  otherFrontEnd.decision = Decide(PromptDecision::LogThis, "Reading");
  other.Ask(PromptOrigin::OnRequest);
  frontEnd_.decision = Decide(PromptDecision::DontLog);
  scheduler_.Ask(PromptOrigin::OnRequest);

  EXPECT_EQ(Recent(0), "Mail");
  EXPECT_EQ(Recent(1), "<absent>");
  EXPECT_STREQ(frontEnd_.requests.back().Initial(), "Mail");
  EXPECT_EQ(Mark("LastCheck"), T + 2 * kPromptSeconds);
  EXPECT_EQ(scheduler_.Log().PendingCount(), 1);
  EXPECT_STREQ(scheduler_.Log().Path(), gone.c_str());
  EXPECT_EQ(other.Log().PendingCount(), 0);
  EXPECT_STREQ(other.Log().Path(), otherLog.c_str());
  EXPECT_EQ(ReadBytes(otherLog), StampLine(T + 5 + kPromptSeconds, "\tReading\r\n"));
  const std::string otherText = ReadBytes(otherIni);
  EXPECT_NE(otherText.find("Job0=Reading\r\n"), std::string::npos);
  EXPECT_EQ(otherText.find("Mail"), std::string::npos);
  EXPECT_EQ(otherText.find("[Pending]"), std::string::npos);
  EXPECT_NE(otherText.find("LastCheck=" + std::to_string(T + 5 + kPromptSeconds)), std::string::npos);
}

TEST_F(PromptSchedulerTest, AnswerIsRememberedWhenTheLogCannotBeWritten) {
  std::string missingFolder = dir_.File("missing/VEK.LOG");
  StartWith(Ini("LogFile=" + missingFolder + "\r\n" + Marks(T - 60, T - 60)));
  frontEnd_.decision = Decide(PromptDecision::LogThis, "Mail");
  scheduler_.Ask(PromptOrigin::OnRequest);
  EXPECT_FALSE(test_support::Exists(missingFolder));
  EXPECT_EQ(Recent(0), "Mail");
  EXPECT_EQ(Mark("LastCheck"), T + kPromptSeconds);
  EXPECT_EQ(scheduler_.Log().PendingCount(), 1);
}

// Log and settings file on the same full disk (here: both folders gone):
// the answer of one prompt is the first the next prompt offers.
TEST_F(PromptSchedulerTest, AnswerIsOfferedNextEvenWhenNeitherFileCanBeWritten) {
  PromptScheduler scheduler(frontEnd_, clock_, SettingsFile(dir_.File("gone/VEK.INI").c_str()),
                            AsciiCompareNoCase);
  scheduler.Start(dir_.File("gone/VEK.LOG").c_str());
  frontEnd_.decision = Decide(PromptDecision::LogThis, "Mail");
  scheduler.Ask(PromptOrigin::OnRequest);
  frontEnd_.decision = Decide(PromptDecision::LogThis, "Reading");
  scheduler.Ask(PromptOrigin::OnRequest);
  EXPECT_STREQ(frontEnd_.requests.back().Initial(), "Mail");
  frontEnd_.decision = Decide(PromptDecision::DontLog);
  scheduler.Ask(PromptOrigin::OnRequest);
  EXPECT_EQ(frontEnd_.requests.back().recent.count, 2);
  EXPECT_EQ(scheduler.Log().PendingCount(), 2);
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{});
}

// An outage of the log: told once, the waiting records counted in the
// tooltip, retried at each tick, and all in the log once it takes them.
TEST_F(PromptSchedulerTest, RecordsWaitingForTheLogAreShownAndRetried) {
  const std::string folder = dir_.File("diary");
  const std::string log = folder + "/VEK.LOG";
  StartWith(Ini("LogFile=" + log + "\r\n" + Marks(T - 7200, T - 7000)));
  const std::string problem = "ReportLogProblem " + log + " " +
                              std::to_string(static_cast<int>(ActivityLog::Problem::FolderMissing));
  // The quit marker of the start-up waits; so does the answer of its prompt.
  EXPECT_EQ(frontEnd_.calls, (Calls{"ShowWaitingRecords 1", problem, "RetryTrayAdd",
                                    "ShowBusyIcon", "Beep", "StopTick", "RunPrompt", "StartTick",
                                    "ShowNormalIcon"}));
  frontEnd_.calls.clear();
  frontEnd_.decision = Decide(PromptDecision::LogThis, "Mail");
  scheduler_.Ask(PromptOrigin::OnRequest);
  EXPECT_EQ(frontEnd_.calls, (Calls{"ShowBusyIcon", "StopTick", "RunPrompt",
                                    "ShowWaitingRecords 2", "StartTick", "ShowNormalIcon"}));
  const Timestamp confirmed = clock_.now;

  frontEnd_.calls.clear();
  clock_.now += 60;
  scheduler_.Tick();  // still no folder: nothing new to tell
  EXPECT_EQ(frontEnd_.calls, Calls{"RetryTrayAdd"});
  std::filesystem::create_directory(folder);
  clock_.now += 60;
  scheduler_.Tick();
  EXPECT_EQ(frontEnd_.calls, (Calls{"RetryTrayAdd", "RetryTrayAdd", "ShowWaitingRecords 0"}));
  EXPECT_EQ(ReadBytes(log), StampLine(T - 7000, "\t-quit-\r\n\r\n") + StampLine(confirmed, "\tMail\r\n"));
  frontEnd_.calls.clear();
  clock_.now += 60;
  scheduler_.Tick();  // nothing waits: the tick does nothing more
  EXPECT_EQ(frontEnd_.calls, Calls{"RetryTrayAdd"});
}

// A "LogFile" too long to use is never cut into another file's name: the
// records wait, and the setting stays as the user wrote it.
TEST_F(PromptSchedulerTest, LogFileTooLongLetsRecordsWait) {
  const std::string tooLong = dir_.File(std::string(300, 'd') + ".log");
  StartWith(Ini("LogFile=" + tooLong + "\r\n" + Marks(T - 60, T - 60)));
  frontEnd_.calls.clear();
  frontEnd_.decision = Decide(PromptDecision::LogThis, "Mail");
  scheduler_.Ask(PromptOrigin::OnRequest);
  EXPECT_EQ(scheduler_.Log().PendingCount(), 1);
  EXPECT_EQ(scheduler_.Log().LastProblem(), ActivityLog::Problem::PathTooLong);
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"VEK.INI"});
  EXPECT_NE(std::find(frontEnd_.calls.begin(), frontEnd_.calls.end(),
                      "ReportLogProblem  " +
                          std::to_string(static_cast<int>(ActivityLog::Problem::PathTooLong))),
            frontEnd_.calls.end());
  EXPECT_EQ(test_support::ReadBytes(ini_).find("LogFile=" + tooLong + "\r\n") == std::string::npos,
            false);
}

// The heartbeat counts from the last prompt's close, which wrote "QuitTime".
TEST_F(PromptSchedulerTest, ClosedPromptRestartsTheHeartbeat) {
  StartWith("");  // the first tick writes QuitTime at T and prompts
  const Timestamp closed = T + kPromptSeconds;
  settings_.WriteTimestamp("QuitTime", 1);
  clock_.now = closed + 600;
  scheduler_.Tick();
  EXPECT_EQ(Mark("QuitTime"), 1);
  clock_.now = closed + 601;
  scheduler_.Tick();
  EXPECT_EQ(Mark("QuitTime"), closed + 601);
}

struct AliveCase {
  const char* name;
  PromptOrigin origin;
  const char* silent;  // "Silent" when the controls come alive
  Calls calls;
};

// The second beep of an automatic prompt, when its controls come alive.
TEST_F(PromptSchedulerTest, PromptCameAliveBeepsForAutomaticPromptsUnlessSilent) {
  const AliveCase cases[] = {
      {"automatic", PromptOrigin::Automatic, "0", {"Beep"}},
      {"automatic, silenced meanwhile", PromptOrigin::Automatic, "1", {}},
      {"automatic, silent of letters", PromptOrigin::Automatic, "yes", {"Beep"}},
      {"on request", PromptOrigin::OnRequest, "0", {}},
  };
  StartWith(Ini(Marks(T - 60, T - 60)));
  for (const AliveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Calls inside;
    frontEnd_.duringPrompt = [&] {
      settings_.WriteText("VEK", "Silent", c.silent);
      frontEnd_.calls.clear();
      scheduler_.PromptCameAlive();
      inside = frontEnd_.calls;
    };
    scheduler_.Ask(c.origin);
    EXPECT_EQ(inside, c.calls);
  }
  // Outside a prompt there is nothing to come alive.
  frontEnd_.calls.clear();
  scheduler_.PromptCameAlive();
  EXPECT_EQ(frontEnd_.calls, Calls{});
}

}  // namespace

// The tooltip's status: nothing known until an answer, then the answer and
// its time at once, today's time growing at each tick; a prompt closed
// without an answer keeps what was known.
TEST_F(PromptSchedulerTest, StatusIsShownAtEachTickAndAfterEachAnswer) {
  StartWith(Ini("Minutes=60\r\n" + Marks(T - 600, T - 600)));
  ASSERT_EQ(frontEnd_.prompts, 0);
  ASSERT_EQ(frontEnd_.statuses.size(), 1u);
  EXPECT_FALSE(frontEnd_.statuses.back().known);

  frontEnd_.decision = Decide(PromptDecision::LogThis, "Programming");
  clock_.now = T + 120;  // 09:02 in Berlin
  scheduler_.Ask(PromptOrigin::OnRequest);
  ASSERT_EQ(frontEnd_.statuses.size(), 2u);
  EXPECT_TRUE(frontEnd_.statuses.back().known);
  EXPECT_STREQ(frontEnd_.statuses.back().answer, "Programming");
  EXPECT_STREQ(frontEnd_.statuses.back().since, "09:02");
  EXPECT_STREQ(frontEnd_.statuses.back().today, "0:00");

  clock_.now += 45 * 60;
  scheduler_.Tick();
  ASSERT_EQ(frontEnd_.statuses.size(), 3u);
  EXPECT_STREQ(frontEnd_.statuses.back().today, "0:45");

  frontEnd_.decision = Decide(PromptDecision::DontLog);
  scheduler_.Ask(PromptOrigin::OnRequest);
  ASSERT_EQ(frontEnd_.statuses.size(), 4u);
  EXPECT_STREQ(frontEnd_.statuses.back().answer, "Programming");
  EXPECT_STREQ(frontEnd_.statuses.back().since, "09:02");
}

// After a restart the tooltip tells the day's answers of the runs before,
// read back from the log: the last answer, its time, today's total; with
// the quit marker the start writes, the last answer's time ends there.
TEST_F(PromptSchedulerTest, StatusAtStartComesFromTheLog) {
  const std::string log = StampLine(T - 12 * 3600, "\tReading\r\n") +  // 21:00 yesterday
                          StampLine(T - 2 * 3600, "\tMail\r\n") +       // 07:00
                          StampLine(T - 90 * 60, "\tProgramming\r\n");  // 07:30
  struct SeedCase {
    const char* name;
    Timestamp lastCheck, quitTime;
    const char* today;       // at the start
    const char* todayLater;  // 45 minutes on
  };
  const SeedCase cases[] = {
      // Programming covers its interval, up to 08:30, and no more.
      {"the run goes on", T - 600, T - 300, "1:30", "1:30"},
      // The quit marker of 08:00 ends it: half an hour each.
      {"a quit marker is due", T - 2 * 3600, T - 3600, "1:00", "1:00"},
  };
  for (const SeedCase& c : cases) {
    SCOPED_TRACE(c.name);
    clock_.now = T;
    frontEnd_.statuses.clear();
    test_support::WriteBytes(log_, log);
    test_support::WriteBytes(ini_, Ini("Minutes=60\r\n" + Marks(c.lastCheck, c.quitTime)));
    PromptScheduler scheduler(frontEnd_, clock_, settings_, AsciiCompareNoCase);
    scheduler.Start(log_.c_str());
    ASSERT_FALSE(frontEnd_.statuses.empty());
    const StatusLine& first = frontEnd_.statuses.back();
    EXPECT_TRUE(first.known);
    EXPECT_STREQ(first.answer, "Programming");
    EXPECT_STREQ(first.since, "07:30");
    EXPECT_STREQ(first.today, c.today);
    clock_.now += 45 * 60;
    scheduler.Tick();
    EXPECT_STREQ(frontEnd_.statuses.back().today, c.todayLater);
  }
}

// ------------------------------------------------------------ the working day

namespace {

const std::string kPausedMarker = "\t-paused-\r\n\r\n";
const std::string kAwayMarker = "\t-away-\r\n\r\n";
const std::string kBackMarker = "\t-back-\r\n\r\n";
const Timestamp kMonday = UtcSeconds(2026, 1, 12, 5, 0, 0);  // Mon 12 Jan 2026, 06:00 in Berlin

std::string Hours(const char* hours, const char* days = "") {
  return std::string("WorkHours=") + hours + "\r\nWorkDays=" + days + "\r\n";
}

}  // namespace

// Outside the working time the first tick asks nothing; a click still asks.
// Inside it asks as ever. Days, ranges past midnight, the summer-time
// changes; a value VEK cannot read is told once and the default is used.
TEST_F(PromptSchedulerTest, TheFirstTickAsksOnlyInsideTheWorkingTime) {
  struct Case {
    const char* name;
    std::string settings;
    Timestamp at;
    bool asks;
    Calls told;  // the setting problems reported
  };
  const Case cases[] = {
      {"Mon-Fri on a Monday", Hours("08:00-18:00", "Mon-Fri"), UtcSeconds(2026, 1, 12, 9, 0, 0), true, {}},
      {"Mon-Fri on a Saturday", Hours("08:00-18:00", "Mon-Fri"), UtcSeconds(2026, 1, 17, 9, 0, 0), false, {}},
      {"before the hours", Hours("08:00-18:00", "Mon-Fri"), UtcSeconds(2026, 1, 12, 6, 59, 0), false, {}},
      {"Sat 03:00 in Friday's night", Hours("22:00-06:00", "Mon-Fri"), UtcSeconds(2026, 1, 17, 2, 0, 0), true, {}},
      {"Mon 03:00 in Sunday's night", Hours("22:00-06:00", "Mon-Fri"), UtcSeconds(2026, 1, 12, 2, 0, 0), false, {}},
      {"03:00 CEST: the range that starts in the skipped hour", Hours("02:30-05:00"),
       UtcSeconds(2026, 3, 29, 1, 0, 0), true, {}},
      {"01:59 CET, before the change", Hours("02:30-05:00"), UtcSeconds(2026, 3, 29, 0, 59, 0), false, {}},
      {"02:15 CET, the repeated hour's second reading", Hours("00:00-02:30"),
       UtcSeconds(2026, 10, 25, 1, 15, 0), false, {}},
      {"unreadable days: every day", Hours("08:00-18:00", "Mon-Fry"), UtcSeconds(2026, 1, 17, 9, 0, 0), true,
       {"ReportSettingProblem 0 Mon-Fry"}},
      {"unreadable hours: all day", Hours("8-6pm", "Mon-Fri"), UtcSeconds(2026, 1, 12, 20, 0, 0), true,
       {"ReportSettingProblem 1 8-6pm"}},
  };
  std::string error;
  const std::unique_ptr<TimeZone::Zone> berlin = TimeZone::MakeZone(test_support::kBerlin, &error);
  ASSERT_TRUE(berlin) << error;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(log_.c_str());
    frontEnd_.calls.clear();
    frontEnd_.prompts = 0;
    clock_.now = c.at;
    test_support::WriteBytes(ini_, Ini(c.settings + Marks(c.at - 7200, 0)));
    PromptScheduler scheduler(frontEnd_, clock_, settings_, AsciiCompareNoCase);
    // The rule itself: Windows' runtime reads only the names and offsets of
    // TZ and takes its own dates for the changes.
    scheduler.UseZone(*berlin);
    scheduler.Start(log_.c_str());
    EXPECT_EQ(frontEnd_.prompts, c.asks ? 1 : 0);
    Calls told;
    for (const std::string& call : frontEnd_.calls) {
      if (call.rfind("ReportSettingProblem", 0) == 0) told.push_back(call);
    }
    EXPECT_EQ(told, c.told);
    bool pausedIcon = std::find(frontEnd_.calls.begin(), frontEnd_.calls.end(), "ShowPausedIcon") !=
                      frontEnd_.calls.end();
    EXPECT_EQ(pausedIcon, !c.asks);
    // Outside, the run's paused time starts with it.
    EXPECT_EQ(ReadBytes(log_), c.asks ? "" : StampLine(c.at, kPausedMarker.c_str()));
    frontEnd_.prompts = 0;
    scheduler.Ask(PromptOrigin::OnRequest);
    EXPECT_EQ(frontEnd_.prompts, 1);
    EXPECT_EQ(frontEnd_.calls.back(), c.asks ? "ShowNormalIcon" : "ShowPausedIcon");
    scheduler.UseOptions(60, log_.c_str());  // read again: still told once only
    EXPECT_EQ(std::count(frontEnd_.calls.begin(), frontEnd_.calls.end(),
                         c.told.empty() ? "" : c.told[0]),
              c.told.empty() ? 0 : 1);
  }
}

// A working morning with a break: the first tick inside asks once, then the
// interval rules; the end of the working time is written as paused time
// stamped when it ended, and the first tick after the break asks though the
// interval has not run out (its answer ends the paused stretch).
TEST_F(PromptSchedulerTest, AWorkingMorningWithABreak) {
  frontEnd_.decision = Decide(PromptDecision::LogThis, "Work");
  clock_.now = kMonday;
  StartWith(Ini("Minutes=120\r\n" + Hours("08:00-11:00,11:15-18:00", "Mon-Fri") + Marks(kMonday - 86400, 0)));
  const Timestamp at8 = kMonday + 2 * 3600;
  EXPECT_EQ(PromptsUntil(kMonday + 6 * 3600),
            (std::vector<Timestamp>{at8, at8 + 2 * 3600 + 90, at8 + 3 * 3600 + 900}));
  EXPECT_EQ(ReadBytes(log_), StampLine(kMonday, kPausedMarker.c_str()) +            // 06:00, the start
                                 StampLine(at8 + 30, "\tWork\r\n") +                   // 08:00:30
                                 StampLine(at8 + 2 * 3600 + 120, "\tWork\r\n") +       // 10:02:00
                                 StampLine(at8 + 3 * 3600, kPausedMarker.c_str()) +    // 11:00:00
                                 StampLine(at8 + 3 * 3600 + 930, "\tWork\r\n"));       // 11:15:30
  Calls icons;
  for (const std::string& call : frontEnd_.calls) {
    if (call == "ShowPausedIcon" || call == "ShowNormalIcon") icons.push_back(call);
  }
  EXPECT_EQ(icons, (Calls{"ShowPausedIcon", "ShowNormalIcon", "ShowNormalIcon", "ShowNormalIcon",
                          "ShowPausedIcon", "ShowNormalIcon", "ShowNormalIcon"}));
}

// A weekend in one run: paused from Friday's end to Monday's start, asked
// once on Monday morning, nothing caught up.
TEST_F(PromptSchedulerTest, TheWeekendIsPausedTimeAskedOnceAfter) {
  const Timestamp friday = UtcSeconds(2026, 1, 16, 16, 0, 0);  // 17:00
  frontEnd_.decision = Decide(PromptDecision::LogThis, "Work");
  clock_.now = friday;
  StartWith(Ini(Hours("08:00-18:00", "Mon-Fri") + Marks(friday - 60, friday - 60)));
  const Timestamp monday = UtcSeconds(2026, 1, 19, 7, 0, 0);
  EXPECT_EQ(PromptsUntil(monday + 30 * 60), (std::vector<Timestamp>{monday}));
  EXPECT_EQ(ReadBytes(log_), StampLine(friday + 3600, kPausedMarker.c_str()) +
                                 StampLine(monday + kPromptSeconds, "\tWork\r\n"));
}

// A pause: kept in PausedUntil, a pause marker at its start, the paused
// icon and the tooltip's "until"; no prompt until it ends, then the first
// tick asks though the interval has not run out. Resume ends it at once.
TEST_F(PromptSchedulerTest, APauseHoldsThePromptsBackUntilItEnds) {
  struct Case {
    const char* name;
    bool resume;  // Resume at T + 600 instead of waiting
    Timestamp asked;  // the tick that asks
  };
  const Case cases[] = {
      {"half an hour, from T + 300", false, T + 2100},
      {"resumed just before a tick", true, T + 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(log_.c_str());
    std::remove(ini_.c_str());
    clock_.now = T;
    frontEnd_.calls.clear();
    frontEnd_.statuses.clear();
    frontEnd_.prompts = 0;
    frontEnd_.decision = Decide(PromptDecision::LogThis, "Mail");
    PromptScheduler scheduler(frontEnd_, clock_, settings_, AsciiCompareNoCase);
    test_support::WriteBytes(ini_, Ini(Marks(T - 60, T - 60)));
    scheduler.Start(log_.c_str());
    scheduler.Ask(PromptOrigin::OnRequest);  // Mail at T + 30
    clock_.now = T + 300;
    frontEnd_.calls.clear();
    scheduler.Pause(Pause::Length::HalfHour);
    EXPECT_EQ(frontEnd_.calls, Calls{"ShowPausedIcon"});
    EXPECT_EQ(Mark("PausedUntil"), T + 2100);
    EXPECT_EQ(scheduler.PausedUntil(), T + 2100);
    EXPECT_STREQ(frontEnd_.statuses.back().pausedUntil, "09:35");
    EXPECT_STREQ(frontEnd_.statuses.back().today, "0:04");  // the answer's time ends at the pause
    int before = frontEnd_.prompts;
    std::vector<Timestamp> asked;
    for (clock_.now = T + 360; clock_.now <= T + 3000 && asked.empty(); clock_.now += 60) {
      if (c.resume && clock_.now == T + 600) {
        scheduler.Resume();
        EXPECT_EQ(Mark("PausedUntil"), 0);
        EXPECT_STREQ(frontEnd_.statuses.back().pausedUntil, "");
      }
      Timestamp tick = clock_.now;
      scheduler.Tick();
      if (frontEnd_.prompts > before) asked.push_back(tick);
    }
    EXPECT_EQ(asked, std::vector<Timestamp>{c.asked});
    EXPECT_EQ(scheduler.PausedUntil(), Pause::kNotPaused);
    EXPECT_EQ(ReadBytes(log_), StampLine(T + 30, "\tMail\r\n") + StampLine(T + 300, kPausedMarker.c_str()) +
                                   StampLine(asked[0] + kPromptSeconds, "\tMail\r\n"));
  }
}

// The pause outlives the run: the next start reads it and asks nothing
// until it ends. A start that writes a quit marker begins the paused time
// again after it.
TEST_F(PromptSchedulerTest, APauseSurvivesARestart) {
  struct Case {
    const char* name;
    std::string marks;
    std::string logAfter;
  };
  const Timestamp until = T + 3600;
  const Case cases[] = {
      {"restarted within the interval", Marks(T - 60, T), ""},
      {"restarted after a quit", Marks(T - 7200, T - 3600),
       StampLine(T - 3600, "\t-quit-\r\n\r\n") + StampLine(T, kPausedMarker.c_str())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(log_.c_str());
    clock_.now = T;
    frontEnd_.calls.clear();
    frontEnd_.prompts = 0;
    test_support::WriteBytes(ini_, Ini(c.marks + "PausedUntil=" + std::to_string(until) + "\r\n"));
    PromptScheduler scheduler(frontEnd_, clock_, settings_, AsciiCompareNoCase);
    scheduler.Start(log_.c_str());
    EXPECT_EQ(frontEnd_.prompts, 0);
    EXPECT_EQ(scheduler.PausedUntil(), until);
    EXPECT_EQ(frontEnd_.calls, (Calls{"RetryTrayAdd", "ShowPausedIcon"}));
    EXPECT_STREQ(frontEnd_.statuses.back().pausedUntil, "10:00");
    EXPECT_EQ(ReadBytes(log_), c.logAfter);
    for (clock_.now = T + 60; clock_.now < until; clock_.now += 60) scheduler.Tick();
    EXPECT_EQ(frontEnd_.prompts, 0);
    scheduler.Tick();  // at its end: the first tick asks
    EXPECT_EQ(frontEnd_.prompts, 1);
  }
}

// Away from T + 600 (the last input), noticed at T + 1200, back at `back`:
// no prompt meanwhile; on return the prompt asks at once if the interval
// ran out, saying since when and how long, guarded as an automatic prompt;
// its decision writes the away marker before the answer, unless "I was not
// away". If the interval did not run out, the marker is written at the
// return without asking, and a back marker stamped at the return ends it.
TEST_F(PromptSchedulerTest, AwayTimeIsNotAskedAndRecordedOnReturn) {
  struct Case {
    const char* name;
    Timestamp back;
    PromptDecision decision;
    bool notAway;
    bool asks;
    const char* awayFor;
    std::string log;  // after the answer at T + 30
  };
  const Timestamp since = T + 600;  // 09:10
  const Case cases[] = {
      {"the interval ran out", T + 5000, Decide(PromptDecision::LogThis, "Lunch"), false, true, "1:13",
       StampLine(since, kAwayMarker.c_str()) + StampLine(T + 5030, "\tLunch\r\n")},
      {"I was not away", T + 5000, Decide(PromptDecision::LogThis, "Reading"), true, true, "1:13",
       StampLine(T + 5030, "\tReading\r\n")},
      {"don't log: the away time is still recorded", T + 5000, Decide(PromptDecision::DontLog), false, true,
       "1:13", StampLine(since, kAwayMarker.c_str())},
      {"back within the interval", T + 1800, Decide(PromptDecision::LogThis, "Mail"), false, false, "",
       StampLine(since, kAwayMarker.c_str()) + StampLine(T + 1800, kBackMarker.c_str())},
      {"back just before the interval ran out", T + 3630, Decide(PromptDecision::LogThis, "Mail"), false, false,
       "", StampLine(since, kAwayMarker.c_str()) + StampLine(T + 3630, kBackMarker.c_str())},
      {"back just after it ran out: asked, no back marker", T + 3631, Decide(PromptDecision::LogThis, "Lunch"),
       false, true, "0:50", StampLine(since, kAwayMarker.c_str()) + StampLine(T + 3661, "\tLunch\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(log_.c_str());
    clock_.now = T;
    frontEnd_.requests.clear();
    frontEnd_.prompts = 0;
    test_support::WriteBytes(ini_, Ini(Marks(T - 60, T - 60)));
    PromptScheduler scheduler(frontEnd_, clock_, settings_, AsciiCompareNoCase);
    scheduler.Start(log_.c_str());
    frontEnd_.decision = Decide(PromptDecision::LogThis, "Mail");
    scheduler.Ask(PromptOrigin::OnRequest);  // Mail at T + 30
    frontEnd_.decision = c.decision;
    frontEnd_.decision.notAway = c.notAway;
    clock_.now = T + 1200;
    scheduler.OnAway(since, PromptScheduler::AwayCause::NoInput);
    EXPECT_TRUE(scheduler.Away());
    for (; clock_.now + 60 < c.back; clock_.now += 60) scheduler.Tick();
    EXPECT_EQ(frontEnd_.prompts, 1);
    EXPECT_EQ(ReadBytes(log_), StampLine(T + 30, "\tMail\r\n"));  // nothing yet
    clock_.now = c.back;
    scheduler.OnReturn();
    EXPECT_FALSE(scheduler.Away());
    ASSERT_EQ(frontEnd_.prompts, c.asks ? 2 : 1);
    if (c.asks) {
      const PromptRequest& request = frontEnd_.requests.back();
      EXPECT_TRUE(request.Returning());
      EXPECT_STREQ(request.awaySince, "09:10");
      EXPECT_STREQ(request.awayFor, c.awayFor);
      EXPECT_TRUE(request.guarded);
      EXPECT_EQ(request.origin, PromptOrigin::Automatic);
    }
    EXPECT_EQ(ReadBytes(log_), StampLine(T + 30, "\tMail\r\n") + c.log);
    // The next prompt is no returning one.
    scheduler.Ask(PromptOrigin::OnRequest);
    EXPECT_FALSE(frontEnd_.requests.back().Returning());
  }
}

// Back within the interval: the answer from before the away goes on from
// the return, in the tooltip as in the log read back by a restart.
TEST_F(PromptSchedulerTest, TheAnswerGoesOnAfterTheBackMarker) {
  StartWith(Ini(Marks(T - 60, T - 60)));
  frontEnd_.decision = Decide(PromptDecision::LogThis, "Mail");
  scheduler_.Ask(PromptOrigin::OnRequest);  // Mail at T + 30
  clock_.now = T + 1200;
  scheduler_.OnAway(T + 600, PromptScheduler::AwayCause::NoInput);
  clock_.now = T + 1800;
  scheduler_.OnReturn();
  clock_.now = T + 2400;
  scheduler_.Tick();
  EXPECT_EQ(frontEnd_.prompts, 1);
  // 09:00:30-09:10 and 09:30-09:40
  EXPECT_STREQ(frontEnd_.statuses.back().today, "0:19");
  EXPECT_STREQ(frontEnd_.statuses.back().answer, "Mail");
  FakeFrontEnd again(clock_, settings_);
  PromptScheduler restarted(again, clock_, settings_, AsciiCompareNoCase);
  restarted.Continue(log_.c_str());
  EXPECT_EQ(again.prompts, 0);
  EXPECT_STREQ(again.statuses.back().today, "0:19");
}

// The log stays in time order: an away stretch that began before the
// latest record is stamped with that record's moment, and one that would
// then cover nothing is left out.
TEST_F(PromptSchedulerTest, AnAwayMarkerNeverGoesBeforeTheLatestRecord) {
  struct Case {
    const char* name;
    Timestamp since;
    Timestamp back;
    std::string log;  // after the answer at T + 30
  };
  const Case cases[] = {
      {"since before the answer", T - 300, T + 5000,
       StampLine(T + 30, kAwayMarker.c_str()) + StampLine(T + 5030, "\tBack\r\n")},
      {"since the answer's very second, back at once", T + 30, T + 30, ""},
      {"since before the answer, back within the interval", T - 300, T + 1000,
       StampLine(T + 30, kAwayMarker.c_str()) + StampLine(T + 1000, kBackMarker.c_str())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(log_.c_str());
    clock_.now = T;
    test_support::WriteBytes(ini_, Ini(Marks(T - 60, T - 60)));
    PromptScheduler scheduler(frontEnd_, clock_, settings_, AsciiCompareNoCase);
    scheduler.Start(log_.c_str());
    frontEnd_.decision = Decide(PromptDecision::LogThis, "Mail");
    scheduler.Ask(PromptOrigin::OnRequest);  // Mail at T + 30
    scheduler.OnAway(c.since, PromptScheduler::AwayCause::Locked);
    clock_.now = c.back;
    frontEnd_.decision = Decide(PromptDecision::LogThis, "Back");
    scheduler.OnReturn();
    EXPECT_EQ(ReadBytes(log_), StampLine(T + 30, "\tMail\r\n") + c.log);
  }
}

// Away over the end of the working day and into the next morning: the away
// stretch goes in before the paused time, the night is paused time, and
// the away time of the morning counts from the start of the working time;
// the prompt on return says so.
TEST_F(PromptSchedulerTest, AwayAcrossTheEndOfTheWorkingDay) {
  const Timestamp evening = UtcSeconds(2026, 1, 12, 16, 0, 0);  // Mon 17:00
  clock_.now = evening;
  frontEnd_.decision = Decide(PromptDecision::LogThis, "Work");
  StartWith(Ini(Hours("08:00-18:00") + Marks(evening - 7200, 0)));  // asks: Work at 17:00:30
  clock_.now = evening + 1800;
  scheduler_.OnAway(evening + 1200, PromptScheduler::AwayCause::NoInput);  // since 17:20
  const Timestamp morning = UtcSeconds(2026, 1, 13, 7, 0, 0);  // Tue 08:00
  EXPECT_EQ(PromptsUntil(morning + 1800), std::vector<Timestamp>{});
  frontEnd_.decision = Decide(PromptDecision::LogThis, "Mail");
  scheduler_.OnReturn();  // 08:30
  ASSERT_EQ(frontEnd_.prompts, 2);
  EXPECT_STREQ(frontEnd_.requests.back().awaySince, "08:00");
  EXPECT_STREQ(frontEnd_.requests.back().awayFor, "0:30");
  EXPECT_EQ(ReadBytes(log_), StampLine(evening + 30, "\tWork\r\n") +
                                 StampLine(evening + 1200, kAwayMarker.c_str()) +
                                 StampLine(evening + 3600, kPausedMarker.c_str()) +
                                 StampLine(morning, kAwayMarker.c_str()) +
                                 StampLine(morning + 1800 + kPromptSeconds, "\tMail\r\n"));
}

// Away while an automatic prompt stands open (nobody there to answer it):
// the answer on return goes in after the away stretch.
TEST_F(PromptSchedulerTest, AwayWhileAPromptIsOpen) {
  frontEnd_.decision = Decide(PromptDecision::LogThis, "Back");
  frontEnd_.duringPrompt = [this] {
    scheduler_.OnAway(T - 120, PromptScheduler::AwayCause::NoInput);
    clock_.now = T + 3000;
    scheduler_.OnReturn();
  };
  StartWith(Ini(Marks(T - 7200, 0)));
  EXPECT_EQ(frontEnd_.prompts, 1);
  EXPECT_EQ(ReadBytes(log_), StampLine(T - 120, kAwayMarker.c_str()) +
                                 StampLine(T + 3000 + kPromptSeconds, "\tBack\r\n"));
}

// Sleep inside paused time is paused time: nothing more is written, and
// on waking outside the working time nobody is asked.
TEST_F(PromptSchedulerTest, AwayInsidePausedTimeIsPausedTime) {
  clock_.now = T;
  StartWith(Ini(Marks(T - 60, T - 60)));
  scheduler_.Pause(Pause::Length::Hour);
  clock_.now = T + 600;
  scheduler_.OnAway(T + 300, PromptScheduler::AwayCause::Asleep);
  clock_.now = T + 1800;
  scheduler_.OnReturn();
  EXPECT_EQ(frontEnd_.prompts, 0);
  EXPECT_EQ(ReadBytes(log_), StampLine(T, kPausedMarker.c_str()));
}

// The hotkey and the away limit, read from the settings file; an
// unreadable hotkey is told once and gives none.
TEST_F(PromptSchedulerTest, HotkeyAndAwayLimitComeFromTheSettings) {
  struct Case {
    const char* name;
    std::string settings;
    Hotkey::Combination hotkey;
    Timestamp awayAfter;
    int told;
  };
  const Case cases[] = {
      {"nothing set", "", {}, 600, 0},
      {"set", "Hotkey=ctrl + alt + space\r\nAwayMinutes=5\r\n",
       {Hotkey::kCtrl | Hotkey::kAlt, Hotkey::Key::Space}, 300, 0},
      {"unreadable hotkey, away off", "Hotkey=Ctrl+Q+W\r\nAwayMinutes=0\r\n", {}, 0, 1},
      {"a negative away limit is off too", "AwayMinutes=-3\r\n", {}, 0, 0},
      {"a huge one is a week", "AwayMinutes=99999999999999\r\n", {}, 7 * 86400, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frontEnd_.calls.clear();
    test_support::WriteBytes(ini_, Ini(c.settings));
    PromptScheduler scheduler(frontEnd_, clock_, settings_, AsciiCompareNoCase);
    EXPECT_EQ(scheduler.HotkeyCombination(), c.hotkey);
    EXPECT_EQ(scheduler.HotkeyCombination(), c.hotkey);
    EXPECT_EQ(scheduler.AwayAfter(), c.awayAfter);
    EXPECT_EQ(std::count(frontEnd_.calls.begin(), frontEnd_.calls.end(), "ReportSettingProblem 2 Ctrl+Q+W"),
              c.told);
  }
}

// An edited "Hotkey" takes effect at the next tick or after the options
// dialog, without a restart; the front end hears of it only when the
// combination changes, and an unreadable value is told once per value.
TEST_F(PromptSchedulerTest, AnEditedHotkeyTakesEffectWithoutARestart) {
  struct Step {
    const char* name;
    const char* value;  // "Hotkey" in the settings file; null: no such line
    bool options;       // the options dialog was closed; else a tick
    Calls calls;        // the hotkey's calls, in order
  };
  const Step steps[] = {
      {"none at the start", nullptr, false, {}},
      {"set", "Ctrl+Alt+J", false, {"UseHotkey Ctrl+Alt+J"}},
      {"unchanged", "Ctrl+Alt+J", false, {}},
      {"written another way", "alt + ctrl + j", false, {}},
      {"changed, seen after the options dialog", "Ctrl+Alt+K", true, {"UseHotkey Ctrl+Alt+K"}},
      {"unreadable: told, and let go", "Ctrl+Q+W", false,
       {"ReportSettingProblem 2 Ctrl+Q+W", "UseHotkey "}},
      {"the same unreadable value again", "Ctrl+Q+W", false, {}},
      {"another unreadable value", "Ctrl+Alt", false, {"ReportSettingProblem 2 Ctrl+Alt"}},
      {"readable again", "Ctrl+Alt+K", false, {"UseHotkey Ctrl+Alt+K"}},
      {"the first bad value once more is told again", "Ctrl+Q+W", false,
       {"ReportSettingProblem 2 Ctrl+Q+W", "UseHotkey "}},
      {"off", "", false, {}},
      {"set after being off", "F9", false, {"UseHotkey F9"}},
  };
  const std::string base = Marks(T - 60, T - 60);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    test_support::WriteBytes(ini_, Ini(base + (step.value ? std::string("Hotkey=") + step.value + "\r\n" : "")));
    frontEnd_.calls.clear();
    if (step.name == steps[0].name) {
      scheduler_.Start(log_.c_str());
    } else if (step.options) {
      scheduler_.UseOptions(60, log_.c_str());
    } else {
      scheduler_.Tick();
    }
    Calls hotkeyCalls;
    for (const std::string& call : frontEnd_.calls) {
      if (call.rfind("UseHotkey", 0) == 0 || call.rfind("ReportSettingProblem", 0) == 0) hotkeyCalls.push_back(call);
    }
    EXPECT_EQ(hotkeyCalls, step.calls);
  }
}

// Markers take the answers' road when the log is out of reach: they wait,
// are counted in the tooltip, and go in in order once it is back.
TEST_F(PromptSchedulerTest, MarkersWaitForTheLogLikeAnswers) {
  const std::string folder = dir_.File("diary");
  const std::string log = folder + "/VEK.LOG";
  StartWith(Ini("LogFile=" + log + "\r\n" + Marks(T - 60, T - 60)));
  frontEnd_.decision = Decide(PromptDecision::LogThis, "Mail");
  scheduler_.Ask(PromptOrigin::OnRequest);  // Mail at T + 30
  clock_.now = T + 200;
  scheduler_.OnAway(T + 100, PromptScheduler::AwayCause::Locked);
  clock_.now = T + 250;
  scheduler_.OnReturn();  // within the interval: the away and back markers, no prompt
  clock_.now = T + 300;
  scheduler_.Pause(Pause::Length::HalfHour);
  clock_.now = T + 600;
  scheduler_.Resume();
  EXPECT_EQ(scheduler_.Log().PendingCount(), 4);
  EXPECT_NE(std::find(frontEnd_.calls.begin(), frontEnd_.calls.end(), "ShowWaitingRecords 4"),
            frontEnd_.calls.end());
  std::filesystem::create_directory(folder);
  clock_.now = T + 660;
  scheduler_.Tick();  // asks: the pause ended, and its answer ends the paused stretch
  EXPECT_EQ(scheduler_.Log().PendingCount(), 0);
  EXPECT_EQ(ReadBytes(log), StampLine(T + 30, "\tMail\r\n") + StampLine(T + 100, kAwayMarker.c_str()) +
                                StampLine(T + 250, kBackMarker.c_str()) + StampLine(T + 300, kPausedMarker.c_str()) +
                                StampLine(T + 660 + kPromptSeconds, "\tMail\r\n"));
}
