// SessionEnd: the end of the desktop session as the program sees it. A
// session manager speaking XSMP asks the program to save its data first
// (the session may still be cancelled), then tells it to die, which Qt
// turns into a quit of the application; when the session's processes are
// ended without one, the program gets SIGTERM or SIGHUP. Signals are turned
// into Qt signals through a socket pair, since a signal handler may do
// nearly nothing itself.
//
// The program asks the session manager never to restart it: the autostart
// entry, which the user switches, is the one way it starts at log-in.
#pragma once
#include <QObject>
#include <QSessionManager>
#include <QSocketNotifier>

class SessionEnd : public QObject {
  Q_OBJECT

 public:
  SessionEnd();

 signals:
  void Saving();      // the session manager's save request: it may go on
  // The process is being ended: a signal, or a quit of the application
  // the program did not ask for (the session manager's "Die"). Emitted
  // before Qt closes any window for the quit.
  void Terminating();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void OnSignalByte();
  void OnCommitData(QSessionManager& manager);
  void OnSaveState(QSessionManager& manager);

 private:
  QSocketNotifier* notifier_ = nullptr;
};
