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
#include "hotkey.h"
#include "log_notice.h"
#include "prompt_request.h"
#include "status_line.h"
#include "types.h"

class FrontEnd {
 public:
  virtual void RetryTrayAdd() = 0;    // one more try at the tray icon, if tries remain
  virtual void ShowBusyIcon() = 0;    // grey stopwatch
  virtual void ShowNormalIcon() = 0;  // normal stopwatch
  virtual void ShowPausedIcon() {}    // the stopwatch paused: a pause, or outside the working time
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
  // What VEK knows now, for the tooltip: at each tick and after each answer.
  virtual void ShowStatus(const StatusLine& status) = 0;
  // A setting VEK cannot use (a "WorkDays", "WorkHours" or "Hotkey" it
  // cannot read, a hotkey another program holds): told once, like the log's
  // problems, without taking the focus; `problem` picks the front end's
  // own translated message, `value` is the setting as written.
  enum class SettingProblem { WorkDays, WorkHours, Hotkey, HotkeyTaken };
  virtual void ReportSettingProblem(SettingProblem /*problem*/, const char* /*value*/) {}
  // The hotkey to hold from now on (none: let go of the one held): at the
  // first tick when "Hotkey" names one, and whenever the combination it
  // names changes (the setting is read at each tick and after the options
  // dialog). One another program holds is told with HotkeyTaken, so once
  // per change.
  virtual void UseHotkey(const Hotkey::Combination& /*combination*/) {}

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
