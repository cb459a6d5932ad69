// PromptScheduler decides when to ask, runs the ask sequence around the
// prompt, carries out what the user decided (the log record, the recent
// answers, the end of the run) and keeps the time marks "LastCheck" and
// "QuitTime" current. It owns what it writes: its settings file, its log
// with the records that wait, its recent answers; a second scheduler or a
// reader in the same process has its own. Its front end only shows and
// asks (front_end.h).
#pragma once
#include <memory>
#include <string>

#include "activity_log.h"
#include "front_end.h"
#include "hotkey.h"
#include "pause.h"
#include "recent_answers.h"
#include "settings_file.h"
#include "status_line.h"
#include "time_zone.h"
#include "types.h"
#include "working_time.h"

class PromptScheduler {
 public:
  // `settings` names the settings file (a copy is kept); `same` is the
  // platform's comparison without regard to case, which decides duplicates
  // among the recent answers; `encoding` is the platform's text, as the
  // recent answers are read (types.h).
  PromptScheduler(FrontEnd& frontEnd, Clock& clock, const SettingsFile& settings,
                  TextCompare same, TextEncoding encoding = TextEncoding::Ansi)
      : frontEnd_(frontEnd), clock_(clock), same_(same), encoding_(encoding),
        settings_(settings), log_(settings_), recent_(settings_) {}
  PromptScheduler(const PromptScheduler&) = delete;
  PromptScheduler& operator=(const PromptScheduler&) = delete;

  // Once, after the tick exists: reads the options (LoadOptions), fixes the
  // log path (the "LogFile" setting, else `defaultLogPath`), writes a quit
  // marker if one is due and runs the first tick.
  void Start(const char* defaultLogPath);
  // Instead of Start, in a process that carries on the run of the one
  // before it (the Linux program starts itself anew to reach a tray that
  // appeared after it): the same, except that no quit marker is written,
  // since the diary never stopped.
  void Continue(const char* defaultLogPath);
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
  // The settings file it reads and writes (the options dialog's too).
  const SettingsFile& Settings() const { return settings_; }
  // The log the records go to, and what waits for it.
  const ActivityLog& Log() const { return log_; }
  // Seconds between questions, as the settings gave them: what a summary
  // of the log limits each answer by.
  Timestamp Interval() const;

  // The working day. Outside the working days and hours ("WorkDays",
  // "WorkHours"), and while paused, no automatic prompt: a click, the
  // menu, the hotkey and a second start still ask.
  // From the tray menu: a pause of that length from now, kept in
  // "PausedUntil" so it survives a restart; Resume ends it.
  void Pause(Pause::Length length);
  void Resume();
  // The end of the pause in force, or Pause::kNotPaused.
  Timestamp PausedUntil() const;

  // Away time, as the front end learns it from the system. `since`: the
  // moment the user was last seen (the last input, the lock, the sleep),
  // which may lie before the call. While away no automatic prompt; on
  // OnReturn the prompt opens at once if the interval ran out meanwhile,
  // saying since when and how long the user was away.
  enum class AwayCause { NoInput, Locked, Asleep };
  void OnAway(Timestamp since, AwayCause cause);
  void OnReturn();
  bool Away() const;
  // Seconds without input after which the user counts as away ("AwayMinutes",
  // 10 by default); 0: input is not watched (lock and sleep still count).
  Timestamp AwayAfter() const;
  static constexpr const char* kAwayMinutes = "AwayMinutes";
  static constexpr int kDefaultAwayMinutes = 10;
  // The "Hotkey" setting; its key is Hotkey::Key::None when off or
  // unreadable. An unreadable value is told once, until the setting changes.
  Hotkey::Combination HotkeyCombination() const;

  // The zone the working hours and the times the prompt and the tooltip
  // show are read in; the machine's (the zone the log's stamps are written
  // in) unless a test gives another. `zone` outlives the scheduler.
  void UseZone(const TimeZone::Zone& zone);

 private:
  void Begin(const char* defaultLogPath, bool quitMarkerDue);
  bool IntervalRunOut(Timestamp now) const;
  void TakeFutureMarksAsNow(Timestamp now);
  PromptRequest Request(PromptOrigin origin);
  void ReportLogState();
  void BeepUnlessSilent();
  void LogAnswer(const char* text);
  void ShowStatus(Timestamp now);
  void ReadWorkingTime();
  TimeZone::LocalClock& Local();
  bool Paused(Timestamp now) const;
  bool Resting(Timestamp now);
  void ShowRestingIcon();
  void BeginResting(Timestamp stamp, Timestamp now);
  void EndResting(Timestamp now);
  bool WriteMarker(LogRecord::Marker marker, Timestamp stamp, Timestamp until);
  void LocalClockTime(Timestamp moment, char (&text)[6]);
  void FollowHotkey();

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

  // The working day (see prompt_scheduler.cpp for the rules).
  WorkingTime::Rules rules_;
  bool allTheTime_ = true;        // the default rules: every hour is working time
  bool daysTold_ = false;         // an unreadable setting is told once per run
  bool hoursTold_ = false;
  mutable std::string hotkeyTold_;  // the unreadable "Hotkey" value last told
  Hotkey::Combination hotkey_;      // as last handed to the front end
  std::unique_ptr<TimeZone::Zone> machineZone_;
  const TimeZone::Zone* zone_ = nullptr;
  std::unique_ptr<TimeZone::LocalClock> local_;
  Timestamp pausedUntil_ = Pause::kNotPaused;  // as "PausedUntil" holds it
  Timestamp runStart_ = 0;
  Timestamp lastRecord_ = 0;  // the stamp of the log's latest record, as this run knows it
  bool resting_ = false;      // paused time (a pause, or outside the working time), as last seen
  bool restingOpen_ = false;  // a pause marker is the log's latest record
  bool away_ = false;
  bool awayPending_ = false;  // an away stretch from awaySince_ that the log lacks yet
  bool returning_ = false;    // the prompt being asked is the one on the user's return
  Timestamp awaySince_ = 0;
  const SettingsFile settings_;  // before the two that keep their state in it
  ActivityLog log_;
  RecentAnswers recent_;
};
