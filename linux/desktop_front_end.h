// DesktopFrontEnd: the Linux program's side of the core's FrontEnd. It owns
// the scheduler, the minute tick and the tray icon, and turns what happens
// on the desktop (a tray click, a second start, the end of the session, a
// tray host appearing late) into the scheduler's calls. It holds no rule of
// the diary.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <memory>

#include "away_watch.h"
#include "case_fold.h"
#include "front_end.h"
#include "hotkey_grab.h"
#include "portal_shortcut.h"
#include "prompt_scheduler.h"
#include "session_end.h"
#include "single_instance.h"
#include "summary.h"
#include "summary_window.h"
#include "tray_icon.h"

class DesktopFrontEnd : public QObject, public FrontEnd {
  Q_OBJECT

 public:
  // How long the program waits for a tray before telling the user there is
  // none: panels come up a little after the programs started at log-in.
  static constexpr int kTrayGraceMs = 5000;
  // Passed to the new process when the program starts itself anew.
  static constexpr const char* kContinueOption = "--continue-run";
  // The program's text is UTF-8; answers from a settings file of VEK.EXE
  // read as Windows-1252.
  static constexpr TextEncoding kTextEncoding = TextEncoding::Utf8;
  // Answers are one when they differ only in case, beyond ASCII too, as in
  // VEK.EXE's list and the report's groups.
  static constexpr TextCompare kCompare = CaseFold::Compare;

  // How long the tick and a minute of the away setting last: a minute
  // each, except in the end-to-end tests' copy of the program, which may
  // also leave the X server's idle time unread (`x11Idle` false) and take
  // no key grab on it (`x11Grab` false).
  struct Pace {
    int tickMs;
    int minuteMs;
    bool x11Idle = true;
    bool x11Grab = true;
  };

  DesktopFrontEnd(SingleInstance& instance, const SettingsFile& settings, Pace pace);

  // The core's start; `continued` when this process carries on a run.
  void Start(const char* defaultLogPath, bool continued);

  void RetryTrayAdd() override;
  void ShowBusyIcon() override;
  void ShowNormalIcon() override;
  void ShowPausedIcon() override;
  void Beep() override;
  void StopTick() override;
  void StartTick() override;
  PromptDecision RunPrompt(const PromptRequest& request) override;
  void RequestStop() override;
  void ReportLogProblem(const char* logPath, ActivityLog::Problem problem) override;
  void ShowWaitingRecords(int count) override;
  void ShowStatus(const StatusLine& status) override;
  void ReportSettingProblem(SettingProblem problem, const char* value) override;
  // The key grab on X11, else the desktop portal's shortcut.
  void UseHotkey(const Hotkey::Combination& combination) override;
  // The tooltip's text: "VEK" until an answer, then the answer, since when
  // and today's time; a pause in force and the count of waiting records
  // on lines below.
  static QString TipText(const StatusLine& status, int waiting);
  // The tray notice's title and text for a setting VEK cannot use.
  static QString SettingProblemTitle(SettingProblem problem);
  static QString SettingProblemText(SettingProblem problem, const QString& value);

  // Told once at start, by the same tray notice as a log that cannot be
  // written: the settings file that cannot be saved (its folder could not
  // be made), and a run that a second start cannot reach.
  void ReportSettingsUnsaved(const char* settingsPath);
  void ReportUnreachable(const QString& why);

 private slots:
  void OnTick();
  void OnPromptRequested();
  void OnToday();
  void OnWeek();
  void OnPause(int length);
  void OnResume();
  void OnAway(qint64 since, PromptScheduler::AwayCause cause);
  void OnReturned();
  void OnOptions();
  void OnOpenLogFolder();
  void OnQuit();
  void OnSessionSaving();
  void OnTerminating();
  void OnLateHost();
  void OnTrayGraceOver();
  void RestartIfPending();

 private:
  class SystemClock : public Clock {
   public:
    Timestamp Now() override;
  };

  void ShowSummary(Summary::Span span);
  void OnPortalRefused(const QString& trigger);

  SingleInstance& instance_;
  SystemClock clock_;
  PromptScheduler scheduler_;
  TrayIcon tray_;
  StatusLine status_;  // as last shown in the tooltip
  int waiting_ = 0;
  SessionEnd sessionEnd_;
  AwayWatch away_;
  HotkeyGrab hotkey_;
  PortalShortcut portalShortcut_;
  bool x11Grab_;
  QTimer tick_;
  QTimer trayGrace_;
  QByteArray defaultLogPath_;
  // Made when first asked for, then shown again: one for the run.
  std::unique_ptr<SummaryWindow> summary_;
  bool optionsOpen_ = false;
  bool restartPending_ = false;
  bool stopping_ = false;
  // Starting a process that carries a run on: what the run before told
  // at its start is not told again.
  bool quietStart_ = false;
};
