// The front-end interface: what PromptScheduler needs from the program that
// shows it on screen (VEK.EXE's windows/ today; tests use a recording fake).
//
// The front end owns windows, icons, the tick and the prompt's controls, and
// nothing of the diary's rules: it reports what the user decided and the
// scheduler writes the record, remembers the answer and keeps the marks.
//
// Every call comes from the one user-interface thread. RunPrompt runs the
// prompt's own modal loop, so while it is inside, the scheduler may be
// re-entered: Ask(OnRequest) (a tray click, a second start), OnSessionEnd,
// and PromptCameAlive from the prompt itself. No tick arrives then, because
// StopTick came first.
#pragma once
#include "activity_log.h"
#include "recent_answers.h"
#include "types.h"

// Why a prompt opens: the interval ran out, or the user asked for it.
enum class PromptOrigin { Automatic, OnRequest };

// How long an automatic prompt keeps its field and buttons disabled, so
// keystrokes meant for another window do not land in it.
constexpr int kGuardMs = 1500;
// Far more than the kAnswerSize - 1 characters an answer keeps, but a bound:
// a field that fits a paste of a whole document to its width would hang
// the prompt.
constexpr int kFieldLimit = 1024;

// Everything a prompt shows, decided by the scheduler; the dialog asks for
// nothing else.
struct PromptRequest {
  PromptOrigin origin = PromptOrigin::Automatic;
  // Guarded: the field and buttons stay disabled and the prompt takes no
  // focus for guardMs, then it comes alive (PromptScheduler::PromptCameAlive).
  // Otherwise it is live at once, the focus in the field.
  bool guarded = true;
  int guardMs = kGuardMs;
  RecentAnswers::List recent{};  // listed newest first; the completion's entries
  int fieldLimit = kFieldLimit;  // characters the field takes at most
  TextCompare compare = nullptr;  // for the completion
  // The field's initial text: the most recent answer, or empty.
  const char* Initial() const { return recent.Initial(); }
};

// What the user chose in a prompt.
struct PromptDecision {
  enum Action { DontLog, LogThis, Stop };
  Action action = DontLog;
  char answer[kAnswerSize] = "";  // the field's text, for LogThis
};

// Enter chooses "Log this" (the default button), Esc and closing the window
// "Don't log this"; and only once the prompt is live, so a key meant for
// another window never closes a guarded prompt. False: the key does nothing.
enum class PromptKey { Enter, Escape };
inline bool ChoiceForKey(PromptKey key, bool live, PromptDecision::Action* action) {
  if (!live) return false;
  *action = key == PromptKey::Enter ? PromptDecision::LogThis : PromptDecision::DontLog;
  return true;
}

// The tray notice when the log takes no record: a title, the reason, that
// the entries wait, and the log's path. One reason per problem, in the order
// of the front ends' tables of texts (English below; translations there).
enum class LogReason { FolderMissing, NoAccess, DiskFull, NotAFile, CannotWrite, PathTooLong };
inline LogReason ReasonFor(ActivityLog::Problem problem) {
  switch (problem) {
    case ActivityLog::Problem::FolderMissing: return LogReason::FolderMissing;
    case ActivityLog::Problem::NoAccess: return LogReason::NoAccess;
    case ActivityLog::Problem::DiskFull: return LogReason::DiskFull;
    case ActivityLog::Problem::NotAFile: return LogReason::NotAFile;
    case ActivityLog::Problem::PathTooLong: return LogReason::PathTooLong;
    default: return LogReason::CannotWrite;
  }
}

class FrontEnd {
 public:
  virtual void RetryTrayAdd() = 0;    // one more try at the tray icon, if tries remain
  virtual void ShowBusyIcon() = 0;    // grey stopwatch
  virtual void ShowNormalIcon() = 0;  // normal stopwatch
  virtual void Beep() = 0;            // the standard system beep
  virtual void StopTick() = 0;        // no tick until StartTick
  virtual void StartTick() = 0;       // one tick a minute, counted from now
  // Shows the prompt the request describes, modally, and returns the
  // user's decision once it has closed. A prompt that cannot be shown
  // returns DontLog at once.
  virtual PromptDecision RunPrompt(const PromptRequest& request) = 0;
  // Ends the run once control is back in the front end's own loop; called
  // after everything of the last prompt has been written.
  virtual void RequestStop() = 0;
  // The log took no record, so records wait for it: told once per outage,
  // without taking the focus (a notification by the tray icon), naming the
  // log and why (ReasonFor).
  virtual void ReportLogProblem(const char* logPath, ActivityLog::Problem problem) = 0;
  // How many records wait for the log (0 once none does), for the tooltip.
  virtual void ShowWaitingRecords(int count) = 0;

 protected:
  ~FrontEnd() = default;
};

// The current time. The front end reads the system clock; tests set it.
class Clock {
 public:
  virtual Timestamp Now() = 0;

 protected:
  ~Clock() = default;
};
