#include "desktop_front_end.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>
#include <vector>

#include "hotkey.h"
#include "options_dialog.h"
#include "pause.h"
#include "prompt_dialog.h"
#include "text.h"

namespace {

// Nothing of this process may leak into the one that replaces it: an
// inherited X or D-Bus connection would keep a ghost client alive.
void CloseEverythingOnExec() {
  const QStringList fds = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
  for (const QString& name : fds) {
    int fd = name.toInt();
    if (fd > STDERR_FILENO) fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
}

void ShowNoTrayNotice() {
  auto* notice = new QMessageBox(
      QMessageBox::Information, QStringLiteral("VEK"),
      DesktopFrontEnd::tr("VEK cannot show its stopwatch: this desktop has no system tray."),
      QMessageBox::Ok);
  notice->setInformativeText(DesktopFrontEnd::tr(
      "VEK keeps running and asks you on time as usual. To open its prompt at any other "
      "time, start VEK again (from the applications menu, or with the command \"vek\")."));
  notice->setObjectName(QStringLiteral("no-tray-notice"));
  notice->setAttribute(Qt::WA_DeleteOnClose);
  notice->setWindowModality(Qt::NonModal);
  notice->show();
  notice->activateWindow();
}

}  // namespace

Timestamp DesktopFrontEnd::SystemClock::Now() { return static_cast<Timestamp>(std::time(nullptr)); }

DesktopFrontEnd::DesktopFrontEnd(SingleInstance& instance, const SettingsFile& settings,
                                 Pace pace)
    : instance_(instance),
      scheduler_(*this, clock_, settings, kCompare, kTextEncoding),
      away_(pace.tickMs, pace.minuteMs, pace.x11Idle),
      x11Grab_(pace.x11Grab) {
  tick_.setInterval(pace.tickMs);
  trayGrace_.setSingleShot(true);
  trayGrace_.setInterval(kTrayGraceMs);

  connect(&tick_, &QTimer::timeout, this, &DesktopFrontEnd::OnTick);
  // Queued, so the click's own handling (a D-Bus call awaiting its reply, a
  // socket being read) is over before the prompt's modal loop begins.
  connect(&tray_, &TrayIcon::Clicked, this, &DesktopFrontEnd::OnPromptRequested,
          Qt::QueuedConnection);
  connect(&tray_, &TrayIcon::TodayRequested, this, &DesktopFrontEnd::OnToday,
          Qt::QueuedConnection);
  connect(&tray_, &TrayIcon::WeekRequested, this, &DesktopFrontEnd::OnWeek, Qt::QueuedConnection);
  connect(&tray_, &TrayIcon::PauseRequested, this, &DesktopFrontEnd::OnPause,
          Qt::QueuedConnection);
  connect(&tray_, &TrayIcon::ResumeRequested, this, &DesktopFrontEnd::OnResume,
          Qt::QueuedConnection);
  // Away at once, so a tick that follows does not ask; the return queued
  // like a click, since it may open the prompt.
  connect(&away_, &AwayWatch::Away, this, &DesktopFrontEnd::OnAway);
  connect(&away_, &AwayWatch::Returned, this, &DesktopFrontEnd::OnReturned,
          Qt::QueuedConnection);
  connect(&hotkey_, &HotkeyGrab::Pressed, this, &DesktopFrontEnd::OnPromptRequested,
          Qt::QueuedConnection);
  connect(&portalShortcut_, &PortalShortcut::Refused, this, &DesktopFrontEnd::OnPortalRefused);
  connect(&portalShortcut_, &PortalShortcut::Pressed, this, &DesktopFrontEnd::OnPromptRequested,
          Qt::QueuedConnection);
  connect(&tray_, &TrayIcon::OptionsRequested, this, &DesktopFrontEnd::OnOptions,
          Qt::QueuedConnection);
  connect(&tray_, &TrayIcon::OpenLogFolderRequested, this, &DesktopFrontEnd::OnOpenLogFolder);
  connect(&tray_, &TrayIcon::QuitRequested, this, &DesktopFrontEnd::OnQuit, Qt::QueuedConnection);
  connect(&tray_, &TrayIcon::LateHost, this, &DesktopFrontEnd::OnLateHost);
  connect(&instance_, &SingleInstance::PromptRequested, this, &DesktopFrontEnd::OnPromptRequested,
          Qt::QueuedConnection);
  connect(&sessionEnd_, &SessionEnd::Saving, this, &DesktopFrontEnd::OnSessionSaving);
  connect(&sessionEnd_, &SessionEnd::Terminating, this, &DesktopFrontEnd::OnTerminating);
  connect(&trayGrace_, &QTimer::timeout, this, &DesktopFrontEnd::OnTrayGraceOver);
}

void DesktopFrontEnd::Start(const char* defaultLogPath, bool continued) {
  defaultLogPath_ = defaultLogPath;
  quietStart_ = continued;
  tick_.start();
  trayGrace_.start();
  // Someone long gone when VEK starts is away from the start.
  away_.Check(scheduler_.AwayAfter());
  if (continued) {
    scheduler_.Continue(defaultLogPath);
  } else {
    scheduler_.Start(defaultLogPath);
  }
  quietStart_ = false;
}

void DesktopFrontEnd::UseHotkey(const Hotkey::Combination& combination) {
  const HotkeyGrab::Result grab =
      x11Grab_ ? hotkey_.Grab(combination) : HotkeyGrab::Result::NoX11;
  if (grab == HotkeyGrab::Result::Taken) {
    ReportSettingProblem(SettingProblem::HotkeyTaken, Hotkey::Format(combination).c_str());
  }
  // Without X11 the desktop portal is asked; it may ask its user, who may
  // refuse (OnPortalRefused).
  if (grab == HotkeyGrab::Result::NoX11) portalShortcut_.Bind(combination);
}

void DesktopFrontEnd::OnPortalRefused(const QString& trigger) {
  tray_.ShowNotice(SettingProblemTitle(SettingProblem::HotkeyTaken),
                   tr("The desktop did not allow %1 as VEK's hotkey. VEK runs on without a hotkey; "
                      "choose another combination in the settings (Hotkey=).")
                           .arg(trigger) +
                       '\n' + QString::fromUtf8(scheduler_.Settings().Path()));
}

// Qt joins a late X11 tray by itself; a late StatusNotifierItem host is
// looked for here too, in case its signal was missed.
void DesktopFrontEnd::RetryTrayAdd() { tray_.CheckForLateHost(); }

void DesktopFrontEnd::ShowBusyIcon() { tray_.ShowBusyIcon(); }

void DesktopFrontEnd::ShowNormalIcon() {
  tray_.ShowNormalIcon();
  // After the prompt's sequence, and after a "Stop" it may end in.
  if (restartPending_) QTimer::singleShot(0, this, &DesktopFrontEnd::RestartIfPending);
}

void DesktopFrontEnd::ShowPausedIcon() {
  tray_.ShowPausedIcon();
  if (restartPending_) QTimer::singleShot(0, this, &DesktopFrontEnd::RestartIfPending);
}

void DesktopFrontEnd::Beep() { QApplication::beep(); }

void DesktopFrontEnd::StopTick() {
  tick_.stop();
  away_.TickHeld(true);
}

void DesktopFrontEnd::StartTick() {
  away_.TickHeld(false);
  tick_.start();
}

PromptDecision DesktopFrontEnd::RunPrompt(const PromptRequest& request) {
  PromptDialog dialog(request, [this] { scheduler_.PromptCameAlive(); });
  return dialog.Run();
}

// Queued: the first tick may stop the run before the event loop runs.
void DesktopFrontEnd::RequestStop() {
  stopping_ = true;
  QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void DesktopFrontEnd::ReportLogProblem(const char* logPath, ActivityLog::Problem problem) {
  // In LogReason's order.
  static const char* const kReasons[] = {
      QT_TR_NOOP("Its folder is missing."), QT_TR_NOOP("It is locked or read-only."),
      QT_TR_NOOP("The disk is full."),      QT_TR_NOOP("It is a folder, not a file."),
      QT_TR_NOOP("It cannot be written."),  QT_TR_NOOP("Its path is too long.")};
  static_assert(std::size(kReasons) == static_cast<size_t>(LogReason::PathTooLong) + 1,
                "one reason text per LogReason");
  const QString reason = tr(kReasons[static_cast<int>(ReasonFor(problem))]);
  tray_.ShowNotice(tr("VEK cannot write its log"),
                   reason + ' ' +
                       tr("Your entries wait and go into the log as soon as it can take them:") +
                       '\n' + QString::fromUtf8(logPath));
}

QString DesktopFrontEnd::TipText(const StatusLine& status, int waiting) {
  QStringList lines;
  if (status.known) {
    lines << tr("%1 since %2, today %3")
                 .arg(QString::fromUtf8(status.answer), QString::fromLatin1(status.since),
                      QString::fromLatin1(status.today));
  }
  if (status.pausedUntil[0] != '\0') {
    lines << tr("VEK: paused until %1").arg(QString::fromLatin1(status.pausedUntil));
  }
  if (waiting > 0) lines << tr("VEK: %n entries wait for the log", nullptr, waiting);
  return lines.isEmpty() ? QStringLiteral("VEK") : lines.join('\n');
}

void DesktopFrontEnd::ShowWaitingRecords(int count) {
  waiting_ = count;
  tray_.ShowTip(TipText(status_, waiting_));
}

void DesktopFrontEnd::ShowStatus(const StatusLine& status) {
  status_ = status;
  tray_.ShowTip(TipText(status_, waiting_));
  // After a pause, a resume and at each tick, so a pause that ran out goes too.
  tray_.ShowPauseInForce(status.pausedUntil[0] != '\0');
  // At each tick and after each answer, as the log grows.
  if (summary_ && summary_->isVisible()) summary_->Refresh();
}

QString DesktopFrontEnd::SettingProblemTitle(SettingProblem problem) {
  return problem == SettingProblem::HotkeyTaken ? tr("VEK cannot use its hotkey")
                                                : tr("VEK cannot use a setting");
}

QString DesktopFrontEnd::SettingProblemText(SettingProblem problem, const QString& value) {
  switch (problem) {
    case SettingProblem::WorkDays:
      return tr("\"WorkDays=%1\" names no days VEK can read (such as Mon-Fri). VEK asks on "
                "every day until it is corrected.")
          .arg(value);
    case SettingProblem::WorkHours:
      return tr("\"WorkHours=%1\" names no hours VEK can read (such as 08:00-12:00,13:00-18:00). "
                "VEK asks at every hour until it is corrected.")
          .arg(value);
    case SettingProblem::Hotkey:
      return tr("\"Hotkey=%1\" names no key combination VEK can use (such as Ctrl+Alt+Space). "
                "VEK runs on without a hotkey.")
          .arg(value);
    case SettingProblem::HotkeyTaken:
      break;
  }
  return tr("Another program holds %1. VEK runs on without a hotkey; choose another "
            "combination in the settings (Hotkey=).")
      .arg(value);
}

void DesktopFrontEnd::ReportSettingProblem(SettingProblem problem, const char* value) {
  if (quietStart_) return;
  tray_.ShowNotice(SettingProblemTitle(problem),
                   SettingProblemText(problem, QString::fromUtf8(value)) + '\n' +
                       QString::fromUtf8(scheduler_.Settings().Path()));
}

void DesktopFrontEnd::ReportSettingsUnsaved(const char* settingsPath) {
  tray_.ShowNotice(tr("VEK cannot save its settings"),
                   tr("Its folder cannot be made. VEK keeps running and asks you as usual, "
                      "without what it keeps there (your recent answers, the time of the "
                      "last question):") +
                       '\n' + QString::fromUtf8(settingsPath));
}

void DesktopFrontEnd::ReportUnreachable(const QString& why) {
  tray_.ShowNotice(tr("VEK cannot be reached by a second start"),
                   tr("VEK keeps running and asks you as usual, but starting it again opens no "
                      "prompt of this copy:") +
                       '\n' + why);
}

void DesktopFrontEnd::OnTick() {
  // Before the tick, so it does not ask someone who has gone.
  away_.Check(scheduler_.AwayAfter());
  scheduler_.Tick();
}

void DesktopFrontEnd::OnPause(int length) { scheduler_.Pause(static_cast<Pause::Length>(length)); }

void DesktopFrontEnd::OnResume() { scheduler_.Resume(); }

void DesktopFrontEnd::OnAway(qint64 since, PromptScheduler::AwayCause cause) {
  scheduler_.OnAway(static_cast<Timestamp>(since), cause);
}

void DesktopFrontEnd::OnReturned() { scheduler_.OnReturn(); }

void DesktopFrontEnd::OnPromptRequested() { scheduler_.Ask(PromptOrigin::OnRequest); }

void DesktopFrontEnd::OnToday() { ShowSummary(Summary::Span::Today); }

void DesktopFrontEnd::OnWeek() { ShowSummary(Summary::Span::ThisWeek); }

void DesktopFrontEnd::ShowSummary(Summary::Span span) {
  if (!summary_) {
    summary_ = std::make_unique<SummaryWindow>(scheduler_, clock_,
                                               SummaryWindow::FindReportProgram());
  }
  summary_->ShowSpan(span);
}

// One options dialog at a time; the tick goes on while it is open.
void DesktopFrontEnd::OnOptions() {
  if (optionsOpen_) return;
  optionsOpen_ = true;
  RunOptions(scheduler_, defaultLogPath_);
  optionsOpen_ = false;
}

// The desktop's file manager (xdg-open); it tells the user itself when the
// folder cannot be shown. No log path (a LogFile too long), no folder.
void DesktopFrontEnd::OnOpenLogFolder() {
  const QString log = QString::fromUtf8(scheduler_.Log().Path());
  if (log.isEmpty()) return;
  QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(log).absolutePath()));
}

// Queued like a click: the menu's own handling is over before the run ends.
void DesktopFrontEnd::OnQuit() { scheduler_.Quit(); }

// The session may still be cancelled; the program runs on.
void DesktopFrontEnd::OnSessionSaving() { scheduler_.OnSessionEnd(); }

void DesktopFrontEnd::OnTerminating() {
  // Our own quit after "Stop", with every mark already written.
  if (stopping_) return;
  scheduler_.OnSessionEnd();
  if (!scheduler_.PromptOpen()) {
    RequestStop();
    return;
  }
  // An open prompt is not answered by the end of the session: the process
  // ends as it stands, as Windows ends it, and the next start asks again.
  instance_.Release();
  std::_Exit(0);
}

void DesktopFrontEnd::OnLateHost() {
  restartPending_ = true;
  RestartIfPending();
}

// Only a new process reaches a StatusNotifierItem host that came up after
// this one: the program starts itself anew, in the same process, and the
// new image carries the run on. Never while a prompt is open.
void DesktopFrontEnd::RestartIfPending() {
  if (!restartPending_ || stopping_ || scheduler_.PromptOpen()) return;
  restartPending_ = false;
  QList<QByteArray> arguments;
  for (const QString& argument : QCoreApplication::arguments()) {
    if (argument != QLatin1String(kContinueOption)) arguments.append(QFile::encodeName(argument));
  }
  arguments.append(kContinueOption);
  std::vector<char*> argv;
  for (QByteArray& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());

  instance_.Release();
  CloseEverythingOnExec();
  execv(program.constData(), argv.data());
  // Still here: carry on in this process, without the tray.
  instance_.Claim();
}

void DesktopFrontEnd::OnTrayGraceOver() {
  if (!tray_.Docked() && !StatusNotifierHostRegistered()) ShowNoTrayNotice();
}
