// SingleInstance: one running vek per user. The first start holds a lock
// file and listens on a local socket, both in a folder no other user can
// make or change ($XDG_RUNTIME_DIR, else VEK's own: FilePlaces); a second
// start finds the lock taken, connects and asks the running copy to open
// its prompt, as a tray click would, then exits. A lock left by a copy that
// crashed names a process that is gone, so the next start takes it over and
// replaces the socket. Where there is no such folder, or the lock or the
// socket cannot be made there, the program runs on without them.
#pragma once
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  // An empty `folder`: there is none to use.
  explicit SingleInstance(const QString& folder);

  // False when another copy holds the lock: hand over to it. True when this
  // process is now the running copy, listening if it can (Reachable).
  bool Claim();
  // True when this copy holds the lock and listens, so a second start
  // reaches it.
  bool Reachable() const;
  // From a second start: hands over to the running copy; false when none
  // answered.
  bool HandOver();
  // Gives the lock and the socket up before the process image is replaced.
  void Release();

 signals:
  void PromptRequested();

 private slots:
  void OnConnection();

 private:
  bool hasFolder_;
  bool reachable_ = false;
  QString socketPath_;
  QLockFile lock_;
  QLocalServer server_;
};
