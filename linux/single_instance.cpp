#include "single_instance.h"

#include <QLocalSocket>
#include <QThread>

namespace {

// What a second start sends; anything else on the socket is ignored.
constexpr char kAskMessage[] = "ask\n";
constexpr int kConnectTries = 30;     // the first copy may still be starting up
constexpr int kConnectPauseMs = 100;
constexpr int kSocketTimeoutMs = 2000;

}  // namespace

SingleInstance::SingleInstance(const QString& folder)
    : hasFolder_(!folder.isEmpty()),
      socketPath_(folder + QStringLiteral("/vek.socket")),
      lock_(folder + QStringLiteral("/vek.lock")) {
  // The lock is held for the whole run: only a dead owner makes it stale,
  // never its age.
  lock_.setStaleLockTime(0);
  connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
}

bool SingleInstance::Claim() {
  reachable_ = false;
  if (!hasFolder_) return true;
  if (!lock_.tryLock(0)) {
    // Only a lock another copy holds ends this start; one that cannot be
    // made at all leaves the program running without it.
    return lock_.error() != QLockFile::LockFailedError;
  }
  // Holding the lock, any socket file left is a crashed copy's.
  QLocalServer::removeServer(socketPath_);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  reachable_ = server_.listen(socketPath_);
  return true;
}

bool SingleInstance::Reachable() const { return reachable_; }

bool SingleInstance::HandOver() {
  for (int attempt = 0; attempt < kConnectTries; ++attempt) {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (socket.waitForConnected(kSocketTimeoutMs)) {
      socket.write(kAskMessage);
      socket.waitForBytesWritten(kSocketTimeoutMs);
      socket.disconnectFromServer();
      return true;
    }
    QThread::msleep(kConnectPauseMs);
  }
  return false;
}

void SingleInstance::Release() {
  server_.close();
  if (lock_.isLocked()) lock_.unlock();
  reachable_ = false;
}

void SingleInstance::OnConnection() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      if (socket->readAll().startsWith(kAskMessage)) emit PromptRequested();
    });
  }
}
