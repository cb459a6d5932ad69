// PortalShortcut: the "Hotkey" setting as the desktop portal's global
// shortcut (org.freedesktop.portal.GlobalShortcuts), where there is no X11
// to grab a key on. The portal asks the user to confirm or change the
// combination; VEK only proposes it and hears it pressed.
#pragma once
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "hotkey.h"

class PortalShortcut : public QObject {
  Q_OBJECT

 public:
  PortalShortcut() = default;
  // Proposes the combination (none: nothing is bound); a session with the
  // portal is opened the first time.
  void Bind(const Hotkey::Combination& combination);

  // The portal's name of a combination ("CTRL+ALT+space"); empty for none.
  static QString Trigger(const Hotkey::Combination& combination);

 signals:
  void Pressed();

 private slots:
  void OnSessionCreated(uint response, const QVariantMap& results);
  void OnActivated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                   const QVariantMap& options);

 private:
  void SendBind();
  QString RequestPath(const QString& token) const;

  Hotkey::Combination combination_;
  bool creating_ = false;
  QString session_;
};
