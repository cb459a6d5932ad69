// SessionEnd: the end of the desktop session as the program sees it. A
// session manager speaking XSMP asks the program to save its data first
// (the session may still be cancelled); when the session's processes are
// ended, the program gets SIGTERM or SIGHUP. Signals are turned into Qt
// signals through a socket pair, since a signal handler may do nearly
// nothing itself.
#pragma once
#include <QObject>
#include <QSocketNotifier>

class SessionEnd : public QObject {
  Q_OBJECT

 public:
  SessionEnd();

 signals:
  void Saving();      // the session manager's save request: it may go on
  void Terminating(); // the process is being ended

 private slots:
  void OnSignalByte();

 private:
  QSocketNotifier* notifier_ = nullptr;
};
