// The platform's floor for the Linux program's benchmark (run.sh): the
// least a Qt tray program of this kind does. A tray icon; a left click on
// it, or a second start handing over through a local socket, shows a
// dialog titled as vek's prompt with one line edit and nothing else, so
// the benchmark finds both programs' windows in the same way.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPixmap>
#include <QPointer>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace {

constexpr int kIconSize = 16;
constexpr int kSocketTimeoutMs = 2000;

QPointer<QDialog> g_prompt;

// Created anew for each request, as vek makes its prompt; one at a time.
void ShowPrompt() {
  if (g_prompt) return;
  g_prompt = new QDialog;
  // Esc only hides a dialog; the next request makes a new one.
  QObject::connect(g_prompt, &QDialog::finished, g_prompt, &QObject::deleteLater);
  g_prompt->setWindowTitle(QStringLiteral("Vek"));
  auto* layout = new QVBoxLayout(g_prompt);
  layout->addWidget(new QLineEdit);
  g_prompt->show();
  // Without a window manager nothing else gives it the keyboard.
  g_prompt->raise();
  g_prompt->activateWindow();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The dialog is the only window; closing it must not end the program.
  QApplication::setQuitOnLastWindowClosed(false);

  const QString socketPath = QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
                                 .filePath(QStringLiteral("vek_floor.socket"));
  {
    QLocalSocket running;
    running.connectToServer(socketPath);
    if (running.waitForConnected(kSocketTimeoutMs)) {
      running.write("ask\n");
      running.waitForBytesWritten(kSocketTimeoutMs);
      return 0;
    }
  }
  // Nobody answered: a socket file left is a dead copy's.
  QLocalServer::removeServer(socketPath);
  QLocalServer server;
  server.listen(socketPath);
  QObject::connect(&server, &QLocalServer::newConnection, [&server] {
    while (QLocalSocket* socket = server.nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
        if (socket->readAll().startsWith("ask\n")) ShowPrompt();
      });
    }
  });

  // Drawn here rather than loaded: the floor needs no resources.
  QPixmap pixmap(kIconSize, kIconSize);
  pixmap.fill(Qt::darkGreen);
  QSystemTrayIcon icon{QIcon(pixmap)};
  QObject::connect(&icon, &QSystemTrayIcon::activated, [](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger) ShowPrompt();
  });
  icon.show();
  return app.exec();
}
