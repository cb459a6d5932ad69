// TrayIcon: the stopwatch in the desktop's tray, tooltip "VEK", grey while
// a prompt is open. A left click asks for the prompt; its menu (a right
// click) asks now, shows the summary of today or of this week, pauses the
// automatic prompts (or resumes them while paused), opens the options, switches the start at log-in on and off, opens the log's folder
// and quits. While a prompt is open, that prompt answers for "Ask now" and
// "Quit", so they are grey, and so are the windows it would keep from
// taking input.
//
// Qt speaks both kinds of tray: a StatusNotifierItem host on D-Bus when one
// is registered as the icon is made, else the X11 tray, which it also joins
// when that tray appears later. Its choice of D-Bus is made once per
// process, though: a StatusNotifierItem host that comes up after the
// program (autostart often beats the panel) is reported by LateHost, and
// only a new process can reach it.
#pragma once
#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

class TrayIcon : public QObject {
  Q_OBJECT

 public:
  TrayIcon();

  // The grey icon while a prompt is open, the normal one after; the paused
  // one while VEK does not ask by itself.
  void ShowBusyIcon();
  void ShowNormalIcon();
  void ShowPausedIcon();
  // "Resume" is offered while a pause is in force.
  void ShowPauseInForce(bool paused);
  // The tooltip ("VEK" unless records wait for the log).
  void ShowTip(const QString& text);
  // A notification that does not take the focus: the desktop's own where
  // a notification server runs, else beside the icon.
  void ShowNotice(const QString& title, const QString& text);
  // Whether the icon has a tray to be shown in, of either kind.
  bool Docked() const;

 public slots:
  // Looks once more for a StatusNotifierItem host this process cannot use.
  void CheckForLateHost();

 signals:
  void Clicked();  // a left click, or "Ask now"
  void TodayRequested();
  void WeekRequested();
  void PauseRequested(int length);  // a Pause::Length
  void ResumeRequested();
  void OptionsRequested();
  void OpenLogFolderRequested();
  void QuitRequested();
  void LateHost();

 private slots:
  void OnActivated(QSystemTrayIcon::ActivationReason reason);
  void OnAutostartToggled(bool on);
  void OnAboutToShowMenu();

 private:
  QIcon normal_;
  QIcon busy_;
  QIcon paused_;
  bool hostAtStart_;
  QMenu menu_;
  QAction* askNow_;
  QAction* today_;
  QAction* week_;
  QAction* pauseHalfHour_;
  QAction* pauseHour_;
  QAction* pauseTomorrow_;
  QAction* resume_;
  QAction* options_;
  QAction* autostart_;
  QAction* openFolder_;
  QAction* quit_;
  QSystemTrayIcon icon_;

  void SetLive(bool live);
};

// Whether a StatusNotifierItem host is registered on the session bus now.
bool StatusNotifierHostRegistered();
