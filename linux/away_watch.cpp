/*
 * Turns idle time, screen lock and sleep into the signals Away and Returned. Each cause has its
 * own flag, idle_, locked_ or asleep_; a flag that is set sends Away with its cause, and one that
 * is cleared leads to ReturnIfBack, which stays silent while another is still set. Idle time is
 * polled through Check and the timers, all ending in OnInputCheck, while lock and sleep arrive as
 * bus signals. The source that gave the last idle time decides how the user's return is noticed.
 */
#include "away_watch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QGuiApplication>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <ctime>

namespace {

const char kLogin[] = "org.freedesktop.login1";
const char kManagerPath[] = "/org/freedesktop/login1";
const char kManager[] = "org.freedesktop.login1.Manager";
const char kSession[] = "org.freedesktop.login1.Session";
const char kMonitor[] = "org.gnome.Mutter.IdleMonitor";
const char kMonitorPath[] = "/org/gnome/Mutter/IdleMonitor/Core";
// Blocking calls hold up the thread they are made on, so a service that does not answer costs at
// most a second.
constexpr int kBusTimeoutMs = 1000;
constexpr int kReturnCheckMs = 1000;

// Null when Qt does not run on X11; X11IdleMs then gives -1 and IdleMs turns to the monitor.
Display* XDisplay() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->display() : nullptr;
}

qint64 Now() { return static_cast<qint64>(std::time(nullptr)); }

}  // namespace

AwayWatch::AwayWatch(int tickMs, int minuteMs, bool x11Idle)
    : minuteMs_(minuteMs), x11Idle_(x11Idle) {
  returnCheck_.setInterval(kReturnCheckMs);
  heldCheck_.setInterval(tickMs);
  connect(&returnCheck_, &QTimer::timeout, this, &AwayWatch::OnInputCheck);
  connect(&heldCheck_, &QTimer::timeout, this, &AwayWatch::OnInputCheck);
  WatchLogind();
}

// The session VEK runs in, as logind names it ("auto": the caller's, or
// the user's graphical one), and the signals of it and of the manager.
void AwayWatch::WatchLogind() {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) return;
  // Connected before the session is looked up, so sleep is still reported when GetSession fails
  // and the function returns early.
  bus.connect(kLogin, kManagerPath, kManager, QStringLiteral("PrepareForSleep"), this,
              SLOT(OnPrepareForSleep(bool)));
  QDBusMessage get = QDBusMessage::createMethodCall(kLogin, kManagerPath, kManager,
                                                    QStringLiteral("GetSession"));
  get << QStringLiteral("auto");
  QDBusMessage reply = bus.call(get, QDBus::Block, kBusTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
  sessionPath_ = reply.arguments().first().value<QDBusObjectPath>().path();
  if (sessionPath_.isEmpty()) return;
  bus.connect(kLogin, sessionPath_, kSession, QStringLiteral("Lock"), this, SLOT(OnLock()));
  bus.connect(kLogin, sessionPath_, kSession, QStringLiteral("Unlock"), this, SLOT(OnUnlock()));
  // A lock may be told both by its signal and by LockedHint; SetLocked drops the repeat.
  bus.connect(kLogin, sessionPath_, QStringLiteral("org.freedesktop.DBus.Properties"),
              QStringLiteral("PropertiesChanged"), this,
              SLOT(OnSessionProperties(QString, QVariantMap, QStringList)));
}

qint64 AwayWatch::IdleMs() {
  const qint64 x11 = x11Idle_ ? X11IdleMs() : -1;
  // Also set when the monitor fails to answer. SetIdle reads it to choose between a watch and
  // polling, so IdleMs must run before an away state begins.
  byMonitor_ = x11 < 0;
  return byMonitor_ ? MonitorIdleMs() : x11;
}

qint64 AwayWatch::X11IdleMs() const {
  Display* display = XDisplay();
  if (display == nullptr) return -1;
  int event = 0;
  int error = 0;
  if (!XScreenSaverQueryExtension(display, &event, &error)) return -1;
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  if (info == nullptr) return -1;
  qint64 idle = -1;
  if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), info)) {
    idle = static_cast<qint64>(info->idle);
  }
  // The structure belongs to the caller and is freed whether or not the query succeeded.
  XFree(info);
  return idle;
}

// GNOME's idle monitor (Wayland or X11); -1 when there is none.
qint64 AwayWatch::MonitorIdleMs() {
  QDBusMessage get = QDBusMessage::createMethodCall(kMonitor, kMonitorPath, kMonitor,
                                                    QStringLiteral("GetIdletime"));
  QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, kBusTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return -1;
  bool ok = false;
  const qint64 idle = reply.arguments().first().toLongLong(&ok);
  return ok && idle >= 0 ? idle : -1;
}

void AwayWatch::WatchForReturn() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Connected once only, since a second connection would run the slot twice for each signal, and
  // before the watch is added, so that its firing is not missed.
  if (!monitorHeard_) {
    monitorHeard_ = bus.connect(kMonitor, kMonitorPath, kMonitor, QStringLiteral("WatchFired"),
                                this, SLOT(OnWatchFired(uint)));
  }
  QDBusMessage add = QDBusMessage::createMethodCall(kMonitor, kMonitorPath, kMonitor,
                                                    QStringLiteral("AddUserActiveWatch"));
  QDBusMessage reply = bus.call(add, QDBus::Block, kBusTimeoutMs);
  // A watch counts only if its signal can be heard; otherwise returnWatch_ stays 0 and polling
  // takes over.
  if (monitorHeard_ && reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
    returnWatch_ = reply.arguments().first().toUInt();
  }
  // Without a watch, ask every second as with X11.
  if (returnWatch_ == 0) returnCheck_.start();
}

void AwayWatch::DropReturnWatch() {
  if (returnWatch_ == 0) return;
  QDBusMessage remove = QDBusMessage::createMethodCall(kMonitor, kMonitorPath, kMonitor,
                                                       QStringLiteral("RemoveWatch"));
  remove << returnWatch_;
  // Nothing depends on the reply, so the call does not wait for one.
  QDBusConnection::sessionBus().call(remove, QDBus::NoBlock);
  returnWatch_ = 0;
}

void AwayWatch::OnWatchFired(uint id) {
  // Passes over signals for other watches, and for one already dropped.
  if (id == 0 || id != returnWatch_) return;
  // A user-active watch fires once, at the first input.
  returnWatch_ = 0;
  // The id is cleared first, so DropReturnWatch has no spent watch to remove.
  SetIdle(false, 0);
}

void AwayWatch::Check(Timestamp awayAfter) {
  // Scales the setting to the length of its minute: 300 seconds give 300000 ms at 60000 ms a
  // minute, and 5000 ms at 1000. Multiplying before dividing keeps parts of a minute.
  awayAfterMs_ = static_cast<qint64>(awayAfter) * minuteMs_ / 60;
  OnInputCheck();
}

void AwayWatch::TickHeld(bool held) {
  if (held) {
    heldCheck_.start();
  } else {
    heldCheck_.stop();
  }
}

void AwayWatch::OnInputCheck() {
  if (awayAfterMs_ <= 0) {
    // Switching the setting off while someone is away by idle time ends that cause.
    SetIdle(false, 0);
    return;
  }
  const qint64 idle = IdleMs();
  // An unknown idle time is no evidence either way, so the state stays as it is.
  if (idle < 0) return;
  // Away once the idle time reaches the setting; back once it is shorter
  // again, which only input makes it.
  SetIdle(idle >= awayAfterMs_, idle);
}

void AwayWatch::SetIdle(bool idle, qint64 idleMs) {
  // Only a change goes further, so repeated checks send no second Away and add no second watch.
  if (idle == idle_) return;
  idle_ = idle;
  if (idle) {
    if (byMonitor_) {
      WatchForReturn();
    } else {
      returnCheck_.start();
    }
    // Dated back to the last input: with 300000 ms idle, the time away began 300 seconds ago.
    emit Away(Now() - idleMs / 1000, PromptScheduler::AwayCause::NoInput);
  } else {
    returnCheck_.stop();
    DropReturnWatch();
    ReturnIfBack();
  }
}

void AwayWatch::SetLocked(bool locked) {
  if (locked == locked_) return;
  locked_ = locked;
  if (locked) {
    // Sent even if the user is already away by another cause; the receiver gets this cause with
    // its own moment.
    emit Away(Now(), PromptScheduler::AwayCause::Locked);
    return;
  }
  // Unlocking took input: the idle time is short again.
  if (idle_) OnInputCheck();
  ReturnIfBack();
}

void AwayWatch::ReturnIfBack() {
  if (!idle_ && !locked_ && !asleep_) emit Returned();
}

void AwayWatch::OnLock() { SetLocked(true); }

void AwayWatch::OnUnlock() { SetLocked(false); }

void AwayWatch::OnSessionProperties(const QString& interface, const QVariantMap& changed,
                                    const QStringList& /*invalidated*/) {
  // The signal covers every interface on the session's path, and only the session's own carries
  // the hint.
  if (interface != QLatin1String(kSession)) return;
  const auto hint = changed.find(QStringLiteral("LockedHint"));
  if (hint != changed.end()) SetLocked(hint->toBool());
}

void AwayWatch::OnPrepareForSleep(bool sleeping) {
  if (sleeping == asleep_) return;
  asleep_ = sleeping;
  if (sleeping) {
    emit Away(Now(), PromptScheduler::AwayCause::Asleep);
    return;
  }
  // The machine woke: whoever woke it is there; input is watched anew.
  if (idle_) {
    // Cleared directly, because SetIdle would call ReturnIfBack itself and Returned would go out
    // twice.
    idle_ = false;
    returnCheck_.stop();
    DropReturnWatch();
  }
  // A session still locked after waking keeps Returned back until it is unlocked.
  ReturnIfBack();
}
