#include "session_end.h"

#include <QEvent>
#include <QGuiApplication>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

void OnSignal(int) {
  char byte = 1;
  // Nothing to do if the pipe is full: one byte already says it.
  [[maybe_unused]] ssize_t written = write(g_pipe[0], &byte, 1);
}

}  // namespace

SessionEnd::SessionEnd() {
  connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &SessionEnd::OnCommitData);
  connect(qGuiApp, &QGuiApplication::saveStateRequest, this, &SessionEnd::OnSaveState);
  // Before QGuiApplication sees a quit: it closes every window first, and
  // the open prompt would take that for the user's "Don't log this".
  qGuiApp->installEventFilter(this);
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) return;
  notifier_ = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &SessionEnd::OnSignalByte);
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

void SessionEnd::OnSignalByte() {
  char byte;
  [[maybe_unused]] ssize_t got = read(g_pipe[1], &byte, 1);
  emit Terminating();
}

// Qt's default is "restart if running": a desktop that restores sessions
// would start the program at log-in even with the autostart entry off, and
// with it on start a second copy. The hint goes with every save.
void SessionEnd::OnCommitData(QSessionManager& manager) {
  manager.setRestartHint(QSessionManager::RestartNever);
  emit Saving();
}

void SessionEnd::OnSaveState(QSessionManager& manager) {
  manager.setRestartHint(QSessionManager::RestartNever);
}

bool SessionEnd::eventFilter(QObject* watched, QEvent* event) {
  if (watched == qGuiApp && event->type() == QEvent::Quit) emit Terminating();
  return false;
}
