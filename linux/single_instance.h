// SingleInstance: one running vek per user. The first start holds a lock
// file and listens on a local socket, both in the user's runtime folder
// ($XDG_RUNTIME_DIR); a second start finds the lock taken, connects and
// asks the running copy to open its prompt, as a tray click would, then
// exits. A lock left by a copy that crashed names a process that is gone,
// so the next start takes it over and replaces the socket.
#pragma once
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  explicit SingleInstance(const QString& folder);

  // True when this process is now the running copy and listens.
  bool Claim();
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
  QString socketPath_;
  QLockFile lock_;
  QLocalServer server_;
};
