#include "tray_icon.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>

#include "autostart.h"
#include "pause.h"
#include "tray_notice.h"

namespace {

const char kWatcherService[] = "org.kde.StatusNotifierWatcher";
const char kWatcherPath[] = "/StatusNotifierWatcher";
const char kWatcherInterface[] = "org.kde.StatusNotifierWatcher";
constexpr int kBusTimeoutMs = 1000;
const char kNotifyService[] = "org.freedesktop.Notifications";
const char kNotifyPath[] = "/org/freedesktop/Notifications";
const char kNotifyInterface[] = "org.freedesktop.Notifications";
constexpr uchar kNormalUrgency = 1;
constexpr int kServerDecidesMs = -1;

QDBusMessage NotificationCall(const char* method) {
  return QDBusMessage::createMethodCall(kNotifyService, kNotifyPath, kNotifyInterface,
                                        QLatin1String(method));
}

// A desktop notification, where a notification server runs (or the bus
// can start one): it shows where the desktop shows all of them.
bool SendDesktopNotification(const QString& title, const QString& text) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage reply = bus.call(NotificationCall("GetCapabilities"), QDBus::Block, kBusTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
  // A log path may hold '&' or '<': shown as written, never as markup.
  const bool markup =
      reply.arguments().first().toStringList().contains(QStringLiteral("body-markup"));
  QDBusMessage notify = NotificationCall("Notify");
  QVariantMap hints;
  hints.insert(QStringLiteral("urgency"), QVariant::fromValue(kNormalUrgency));
  hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("vek"));
  notify << QStringLiteral("VEK") << 0u << QStringLiteral("vek") << title
         << (markup ? text.toHtmlEscaped() : text) << QStringList() << hints
         << kServerDecidesMs;
  return bus.send(notify);
}

// Qt's window for the icon in an X11 tray; none with a StatusNotifierItem
// host or off X11.
QWidget* X11IconWindow() {
  if (qGuiApp->nativeInterface<QNativeInterface::QX11Application>() == nullptr) return nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->inherits("QSystemTrayIconSys")) return widget;
  }
  return nullptr;
}

QIcon IconOf(const char* name) {
  QIcon icon;
  for (int size : {16, 24, 32, 48}) {
    icon.addFile(QStringLiteral(":/icons/%1_%2.png").arg(QLatin1String(name)).arg(size));
  }
  return icon;
}

}  // namespace

bool StatusNotifierHostRegistered() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage get = QDBusMessage::createMethodCall(
      kWatcherService, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
      QStringLiteral("Get"));
  get << QString::fromLatin1(kWatcherInterface)
      << QStringLiteral("IsStatusNotifierHostRegistered");
  QDBusMessage reply = bus.call(get, QDBus::Block, kBusTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
  return reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

TrayIcon::TrayIcon()
    : normal_(IconOf("stopwatch")),
      busy_(IconOf("stopwatch_busy")),
      paused_(IconOf("stopwatch_paused")),
      // Asked before the icon exists, exactly when Qt makes its own choice.
      hostAtStart_(StatusNotifierHostRegistered()),
      askNow_(menu_.addAction(tr("&Ask now"))),
      today_(menu_.addAction(tr("&Today"))),
      week_(menu_.addAction(tr("This &week"))),
      pauseHalfHour_(nullptr),
      pauseHour_(nullptr),
      pauseTomorrow_(nullptr),
      resume_(nullptr),
      options_(nullptr),
      autostart_(nullptr),
      openFolder_(nullptr),
      quit_(nullptr) {
  // Bold, as what the left click does.
  menu_.setDefaultAction(askNow_);
  menu_.addSeparator();
  pauseHalfHour_ = menu_.addAction(tr("Pause for &30 minutes"));
  pauseHour_ = menu_.addAction(tr("Pause for an &hour"));
  pauseTomorrow_ = menu_.addAction(tr("Pause until to&morrow"));
  resume_ = menu_.addAction(tr("&Resume"));
  resume_->setVisible(false);
  menu_.addSeparator();
  options_ = menu_.addAction(tr("O&ptions…"));
  autostart_ = menu_.addAction(tr("&Start at log-in"));
  openFolder_ = menu_.addAction(tr("&Open the log's folder"));
  menu_.addSeparator();
  quit_ = menu_.addAction(tr("&Quit"));
  autostart_->setCheckable(true);
  autostart_->setChecked(Autostart::IsOn());
  icon_.setIcon(normal_);
  icon_.setToolTip(QStringLiteral("VEK"));
  icon_.setContextMenu(&menu_);

  connect(&icon_, &QSystemTrayIcon::activated, this, &TrayIcon::OnActivated);
  connect(askNow_, &QAction::triggered, this, &TrayIcon::Clicked);
  connect(today_, &QAction::triggered, this, &TrayIcon::TodayRequested);
  connect(week_, &QAction::triggered, this, &TrayIcon::WeekRequested);
  connect(pauseHalfHour_, &QAction::triggered, this,
          [this] { emit PauseRequested(static_cast<int>(Pause::Length::HalfHour)); });
  connect(pauseHour_, &QAction::triggered, this,
          [this] { emit PauseRequested(static_cast<int>(Pause::Length::Hour)); });
  connect(pauseTomorrow_, &QAction::triggered, this,
          [this] { emit PauseRequested(static_cast<int>(Pause::Length::UntilTomorrow)); });
  connect(resume_, &QAction::triggered, this, &TrayIcon::ResumeRequested);
  connect(options_, &QAction::triggered, this, &TrayIcon::OptionsRequested);
  connect(autostart_, &QAction::toggled, this, &TrayIcon::OnAutostartToggled);
  connect(openFolder_, &QAction::triggered, this, &TrayIcon::OpenLogFolderRequested);
  connect(quit_, &QAction::triggered, this, &TrayIcon::QuitRequested);
  connect(&menu_, &QMenu::aboutToShow, this, &TrayIcon::OnAboutToShowMenu);
  if (!hostAtStart_) {
    // A host registering later, or the watcher coming up with one.
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(QString(), kWatcherPath, kWatcherInterface,
                QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(CheckForLateHost()));
    auto* watcher = new QDBusServiceWatcher(kWatcherService, bus,
                                            QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &TrayIcon::CheckForLateHost);
  }
  icon_.show();
}

void TrayIcon::SetLive(bool live) {
  for (QAction* action : {askNow_, today_, week_, pauseHalfHour_, pauseHour_, pauseTomorrow_,
                          resume_, options_, quit_}) {
    action->setEnabled(live);
  }
}

// While a prompt is open its answer decides first: no pause begins meanwhile.
void TrayIcon::ShowBusyIcon() {
  icon_.setIcon(busy_);
  SetLive(false);
}

void TrayIcon::ShowNormalIcon() {
  icon_.setIcon(normal_);
  SetLive(true);
}

void TrayIcon::ShowPausedIcon() {
  icon_.setIcon(paused_);
  SetLive(true);
}

void TrayIcon::ShowPauseInForce(bool paused) { resume_->setVisible(paused); }

void TrayIcon::ShowTip(const QString& text) { icon_.setToolTip(text); }

void TrayIcon::ShowNotice(const QString& title, const QString& text) {
  // A notification by the icon: it takes no focus, and with no tray there
  // is nowhere to show it.
  if (!Docked() || SendDesktopNotification(title, text)) return;
  if (QWidget* window = X11IconWindow()) {
    (new TrayNotice(title, text, window->winId()))->ShowBesideIcon();
  } else {
    icon_.showMessage(title, text, QSystemTrayIcon::Warning);
  }
}

bool TrayIcon::Docked() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

void TrayIcon::CheckForLateHost() {
  // Docked in an X11 tray is docked: no need to move.
  if (hostAtStart_ || Docked()) return;
  if (StatusNotifierHostRegistered()) emit LateHost();
}

void TrayIcon::OnActivated(QSystemTrayIcon::ActivationReason reason) {
  // A left click; the second half of a double click is not a new request.
  if (reason == QSystemTrayIcon::Trigger) emit Clicked();
}

void TrayIcon::OnAutostartToggled(bool on) {
  if (!Autostart::SetOn(on, QCoreApplication::applicationFilePath())) {
    QSignalBlocker quiet(autostart_);
    autostart_->setChecked(Autostart::IsOn());
  }
}

// The entry may have been removed by hand or by the desktop's settings.
void TrayIcon::OnAboutToShowMenu() {
  QSignalBlocker quiet(autostart_);
  autostart_->setChecked(Autostart::IsOn());
}
