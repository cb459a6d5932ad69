/*
 * Asks the desktop portal over D-Bus for one global shortcut and emits Pressed when the portal
 * reports it. Bind stores the wanted combination, closes the old session and sends CreateSession;
 * the answer reaches OnSessionCreated, which keeps the session's path and calls SendBind, whose
 * answer reaches OnBound. Calls are sent without waiting, so combination_, creating_ and session_
 * carry the state from one answer to the next. Listen keeps at most one Response connected, and
 * OnActivated filters presses by session and id.
 */
#include "portal_shortcut.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QList>

namespace {

const char kPortal[] = "org.freedesktop.portal.Desktop";
const char kPortalPath[] = "/org/freedesktop/portal/desktop";
const char kShortcuts[] = "org.freedesktop.portal.GlobalShortcuts";
const char kRequest[] = "org.freedesktop.portal.Request";
// Sent in SendBind and compared in OnActivated, so both must use this same id.
const char kShortcutId[] = "prompt";

// One entry of BindShortcuts' a(sa{sv}).
struct Shortcut {
  QString id;
  QVariantMap properties;
};

// The structure wrapper makes id and properties one D-Bus struct; without it they would go out as
// two loose values. The order of the fields is the order on the wire.
QDBusArgument& operator<<(QDBusArgument& argument, const Shortcut& shortcut) {
  argument.beginStructure();
  argument << shortcut.id << shortcut.properties;
  argument.endStructure();
  return argument;
}

// Nothing here reads a Shortcut back, but qDBusRegisterMetaType needs both operators to compile.
// It must mirror the order of the writer above.
const QDBusArgument& operator>>(const QDBusArgument& argument, Shortcut& shortcut) {
  argument.beginStructure();
  argument >> shortcut.id >> shortcut.properties;
  argument.endStructure();
  return argument;
}

}  // namespace

// Stands after the namespace closes because the macro has to be used at global scope.
Q_DECLARE_METATYPE(Shortcut)

QString PortalShortcut::Trigger(const Hotkey::Combination& combination) {
  using K = Hotkey::Key;
  const K key = combination.key;
  const auto k = static_cast<int>(key);
  QString name;
  // The ranges are computed by offset, so the enumerators of each must stay consecutive and
  // ascending. K::C gives 'a' + 2, "c"; K::F5 gives 4 + 1, "F5".
  if (key >= K::A && key <= K::Z) {
    name = QChar('a' + (k - static_cast<int>(K::A)));
  } else if (key >= K::Digit0 && key <= K::Digit9) {
    name = QChar('0' + (k - static_cast<int>(K::Digit0)));
  } else if (key >= K::F1 && key <= K::F24) {
    name = QStringLiteral("F%1").arg(k - static_cast<int>(K::F1) + 1);
  } else {
    switch (key) {
      case K::Space: name = QStringLiteral("space"); break;
      case K::Enter: name = QStringLiteral("Return"); break;
      case K::Tab: name = QStringLiteral("Tab"); break;
      case K::Escape: name = QStringLiteral("Escape"); break;
      case K::Backspace: name = QStringLiteral("BackSpace"); break;
      case K::Insert: name = QStringLiteral("Insert"); break;
      case K::Delete: name = QStringLiteral("Delete"); break;
      case K::Home: name = QStringLiteral("Home"); break;
      case K::End: name = QStringLiteral("End"); break;
      case K::PageUp: name = QStringLiteral("Page_Up"); break;
      case K::PageDown: name = QStringLiteral("Page_Down"); break;
      case K::Up: name = QStringLiteral("Up"); break;
      case K::Down: name = QStringLiteral("Down"); break;
      case K::Left: name = QStringLiteral("Left"); break;
      case K::Right: name = QStringLiteral("Right"); break;
      case K::Pause: name = QStringLiteral("Pause"); break;
      case K::PrintScreen: name = QStringLiteral("Print"); break;
      // A key without a name gives an empty string whatever the modifiers, and SendBind then sends
      // no BindShortcuts.
      default: return QString();
    }
  }
  QString trigger;
  if (combination.modifiers & Hotkey::kCtrl) trigger += QStringLiteral("CTRL+");
  if (combination.modifiers & Hotkey::kAlt) trigger += QStringLiteral("ALT+");
  if (combination.modifiers & Hotkey::kShift) trigger += QStringLiteral("SHIFT+");
  if (combination.modifiers & Hotkey::kWin) trigger += QStringLiteral("LOGO+");
  return trigger + name;
}

// Where the portal answers a call made with `token`: the caller's unique
// name without its ':' and with '_' for '.'.
QString PortalShortcut::RequestPath(const QString& token) const {
  // A unique name such as ":1.42" becomes "1_42", so token "vek_session1" gives
  // "/org/freedesktop/portal/desktop/request/1_42/vek_session1". The token must be the
  // handle_token sent with the call, or the answer arrives on another path.
  QString sender = QDBusConnection::sessionBus().baseService().mid(1);
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  return QStringLiteral("%1/request/%2/%3").arg(QLatin1String(kPortalPath), sender, token);
}

// One Response awaited at a time: an answer to a request made before the
// latest change says nothing about the combination now wanted.
void PortalShortcut::Listen(const QString& path, const char* slot) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Disconnecting takes the same path and slot as the connect did, so this must run before both
  // fields are overwritten.
  if (slot_ != nullptr) bus.disconnect(kPortal, listening_, kRequest, QStringLiteral("Response"), this, slot_);
  listening_ = path;
  slot_ = slot;
  // A null slot only ends the listening.
  if (slot != nullptr) bus.connect(kPortal, path, kRequest, QStringLiteral("Response"), this, slot);
}

// Besides telling the portal, this makes the object deaf to the old session: with session_ empty
// OnActivated drops its presses, and ending the Listen discards a BindShortcuts answer still on
// its way.
void PortalShortcut::CloseSession() {
  if (session_.isEmpty()) return;
  QDBusConnection::sessionBus().send(QDBusMessage::createMethodCall(
      kPortal, session_, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Close")));
  session_.clear();
  Listen(QString(), nullptr);
}

void PortalShortcut::Bind(const Hotkey::Combination& combination) {
  if (combination == combination_) return;
  // Stored before the check below, because OnSessionCreated reads it when the answer comes. If A
  // is bound and then B before the portal has answered, the second call stops here and the one
  // session created binds B.
  combination_ = combination;
  // The session on its way binds the latest combination.
  if (creating_) return;
  CloseSession();
  if (combination.key == Hotkey::Key::None) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  ++sessions_;
  const QString token = QStringLiteral("vek_session%1").arg(sessions_);
  // Listened to before the call, so an answer cannot come first.
  Listen(RequestPath(token), SLOT(OnSessionCreated(uint, QVariantMap)));
  // Connected with the first session only; it serves the later ones too, since OnActivated
  // compares the session's path.
  if (sessions_ == 1) {
    bus.connect(kPortal, kPortalPath, kShortcuts, QStringLiteral("Activated"), this,
                SLOT(OnActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
  }
  QDBusMessage create = QDBusMessage::createMethodCall(kPortal, kPortalPath, kShortcuts,
                                                       QStringLiteral("CreateSession"));
  // A token of its own for each session: a portal may still hold the one closed.
  create << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("session_handle_token"), QStringLiteral("vek%1").arg(sessions_)}};
  // Stays false when the message could not be sent, so the next change of combination tries again
  // instead of waiting for an answer.
  creating_ = bus.send(create);
}

void PortalShortcut::OnSessionCreated(uint response, const QVariantMap& results) {
  creating_ = false;
  Listen(QString(), nullptr);
  if (response != 0) {  // refused or cancelled: no hotkey
    // With the hotkey taken off meanwhile, a refusal concerns nobody and stays silent.
    if (combination_.key != Hotkey::Key::None) emit Refused(QString::fromStdString(Hotkey::Format(combination_)));
    return;
  }
  // The handle is accepted both as an object path and as a plain string; the type check sends
  // strings to toString(). A missing entry gives an empty string, and the method ends below.
  const QVariant handle = results.value(QStringLiteral("session_handle"));
  session_ = handle.canConvert<QDBusObjectPath>() && handle.userType() != QMetaType::QString
                 ? handle.value<QDBusObjectPath>().path()
                 : handle.toString();
  if (session_.isEmpty()) return;
  if (combination_.key == Hotkey::Key::None) {
    CloseSession();  // the hotkey was taken off meanwhile
    return;
  }
  SendBind();
}

void PortalShortcut::SendBind() {
  const QString trigger = Trigger(combination_);
  if (trigger.isEmpty()) return;
  // QtDBus can marshal the argument only once both the element and its list are registered, so
  // this comes before the send. Repeating it on later binds does no harm.
  qDBusRegisterMetaType<Shortcut>();
  qDBusRegisterMetaType<QList<Shortcut>>();
  const QList<Shortcut> shortcuts{
      {QLatin1String(kShortcutId),
       {{QStringLiteral("description"), tr("Open VEK's prompt")},
        {QStringLiteral("preferred_trigger"), trigger}}}};
  // The session's number is enough, as each session is bound once; the different prefix keeps this
  // request's path apart from that of CreateSession.
  const QString token = QStringLiteral("vek_bind%1").arg(sessions_);
  Listen(RequestPath(token), SLOT(OnBound(uint, QVariantMap)));
  QDBusMessage bind = QDBusMessage::createMethodCall(kPortal, kPortalPath, kShortcuts,
                                                     QStringLiteral("BindShortcuts"));
  // Wrapped as QDBusObjectPath so that the handle travels as an object path and not as a string.
  bind << QVariant::fromValue(QDBusObjectPath(session_)) << QVariant::fromValue(shortcuts)
       << QString() << QVariantMap{{QStringLiteral("handle_token"), token}};
  QDBusConnection::sessionBus().send(bind);
}

void PortalShortcut::OnBound(uint response, const QVariantMap& /*results*/) {
  Listen(QString(), nullptr);
  if (response == 0) return;
  // The user said no in the portal's dialog, or closed it: nothing is bound,
  // and the session is of no more use.
  CloseSession();
  // CloseSession leaves combination_ alone, so the signal can still name what was refused.
  emit Refused(QString::fromStdString(Hotkey::Format(combination_)));
}

void PortalShortcut::OnActivated(const QDBusObjectPath& session, const QString& id,
                                 qulonglong /*timestamp*/, const QVariantMap& /*options*/) {
  // A press from a session already closed may still arrive; only the current one counts.
  if (!session_.isEmpty() && session.path() == session_ && id == QLatin1String(kShortcutId)) emit Pressed();
}
