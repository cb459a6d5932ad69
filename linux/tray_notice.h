// TrayNotice: a short notice shown beside the icon in an X11 tray, for a
// desktop with no notification server. Qt's own balloon is placed by the
// position Qt last heard for the icon, which is stale once the tray panel
// has moved or grown after the icon docked (a centred trayer puts it at the
// screen's top-left); this one asks the X server where the icon is now.
//
// It takes no focus, closes when clicked and after kShownMs, and waits
// (up to kDockWaitMs) for an icon that has not docked yet, since a notice
// at start-up comes before the tray has taken the icon in.
#pragma once
#include <QFrame>
#include <QRect>
#include <QTimer>

class TrayNotice : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kShownMs = 10000;
  static constexpr int kDockWaitMs = 3000;

  // `iconWindow`: the X window of the docked icon.
  TrayNotice(const QString& title, const QString& text, quintptr iconWindow);
  // Shows the notice once the icon is in the tray (or after kDockWaitMs).
  void ShowBesideIcon();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void OnDockPoll();

 private:
  // The icon's place on the screen now; empty while it is not docked.
  QRect IconOnScreen() const;
  void ShowAt(const QRect& icon);

  quintptr iconWindow_;
  QTimer dockPoll_;
  int polls_ = 0;
};
