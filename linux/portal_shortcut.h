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
  // Proposes the combination (none: nothing is bound). A portal binds once
  // per session, so each change closes the session and opens a new one.
  void Bind(const Hotkey::Combination& combination);

  // The portal's name of a combination ("CTRL+ALT+space"); empty for none.
  static QString Trigger(const Hotkey::Combination& combination);

 signals:
  void Pressed();
  // The portal, or its user, did not take the shortcut (a response other
  // than 0, e.g. cancelled); `combination` as Hotkey::Format writes it.
  void Refused(const QString& combination);

 private slots:
  void OnSessionCreated(uint response, const QVariantMap& results);
  void OnBound(uint response, const QVariantMap& results);
  void OnActivated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                   const QVariantMap& options);

 private:
  void SendBind();
  QString RequestPath(const QString& token) const;

  void Listen(const QString& path, const char* slot);
  void CloseSession();

  Hotkey::Combination combination_;
  bool creating_ = false;
  QString session_;
  int sessions_ = 0;      // sessions opened, for tokens of their own
  QString listening_;     // the request whose Response is awaited
  const char* slot_ = nullptr;
};
