// PromptScheduler decides when to ask, runs the ask sequence around the
// prompt, carries out what the user decided (the log record, the recent
// answers, the end of the run) and keeps the time marks "LastCheck" and
// "QuitTime" current. Its front end only shows and asks (front_end.h).
#pragma once
#include "front_end.h"
#include "settings_file.h"
#include "status_line.h"
#include "types.h"

class PromptScheduler {
 public:
  // `same` is the platform's comparison without regard to case, which
  // decides duplicates among the recent answers; `encoding` is the
  // platform's text, as the recent answers are read (types.h).
  PromptScheduler(FrontEnd& frontEnd, Clock& clock, TextCompare same,
                  TextEncoding encoding = TextEncoding::Ansi)
      : frontEnd_(frontEnd), clock_(clock), same_(same), encoding_(encoding) {}

  // Once, after the tick exists: fixes the log path (the "LogFile" setting,
  // else `defaultLogPath`), writes a quit marker if one is due and runs the
  // first tick.
  void Start(const SettingsFile::StartupOptions& options, const char* defaultLogPath);
  // Instead of Start, in a process that carries on the run of the one
  // before it (the Linux program starts itself anew to reach a tray that
  // appeared after it): the same, except that no quit marker is written,
  // since the diary never stopped.
  void Continue(const SettingsFile::StartupOptions& options, const char* defaultLogPath);
  void Tick();
  void Ask(PromptOrigin origin);
  void OnSessionEnd();
  // "Quit" from the tray menu: ends the run as "Stop" does, without asking,
  // once QuitTime is written. LastCheck stays the moment of the last
  // question, so the next start asks as the interval says. Refused (false)
  // while a prompt is open: its own "Stop" ends the run from there.
  bool Quit();
  // From inside RunPrompt: the prompt's answer field and buttons have come
  // alive. An automatic prompt beeps again then, unless "Silent".
  void PromptCameAlive();
  // From the options dialog, once the values are in the settings file: the
  // interval counts from the last question as before, and the next tick
  // asks if it has run out; the log takes the next record at `logPath`.
  void UseOptions(int minutes, const char* logPath);
  bool PromptOpen() const { return promptOpen_; }
  // Seconds between prompts, as the settings give them: the summary counts
  // an answer's time by it.
  Timestamp Interval() const;

 private:
  void Begin(const SettingsFile::StartupOptions& options, const char* defaultLogPath,
             bool quitMarkerDue);
  bool IntervalRunOut(Timestamp now) const;
  void TakeFutureMarksAsNow(Timestamp now);
  PromptRequest Request(PromptOrigin origin) const;
  void ReportLogState();
  void BeepUnlessSilent();
  void LogAnswer(const char* text);
  void ShowStatus(Timestamp now);

  FrontEnd& frontEnd_;
  Clock& clock_;
  TextCompare same_;
  TextEncoding encoding_;
  int minutes_ = 0;
  Timestamp lastCheck_ = 0;
  Timestamp heartbeatTime_ = 0;
  bool promptOpen_ = false;
  int shownWaiting_ = 0;         // records waiting for the log, as last shown
  bool outageReported_ = false;  // the user was told the log takes nothing
  PromptOrigin origin_ = PromptOrigin::Automatic;
  TodayTally today_;  // this run's answers, for the tooltip
};
