// HotkeyGrab: the "Hotkey" setting's combination as a key grab on X11's
// root window, so the key reaches VEK whichever window has the focus. The
// grab is taken for the combination alone and with NumLock and CapsLock
// on, since X11 tells those apart. Off X11 (Wayland) there is no grab: the
// desktop portal is asked instead (PortalShortcut), or the desktop's own
// keyboard settings can run `vek`, whose second start opens the prompt.
#pragma once
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <vector>

#include "hotkey.h"

class HotkeyGrab : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  enum class Result { Off, Grabbed, Taken, NoX11 };

  HotkeyGrab() = default;
  ~HotkeyGrab() override;
  // Grabs the combination (none: Off); Taken when another program holds
  // it, and then VEK holds no part of it.
  Result Grab(const Hotkey::Combination& combination);

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 signals:
  void Pressed();

 private:
  void Release();

  unsigned keycode_ = 0;
  unsigned modifiers_ = 0;  // X11's modifier mask of the combination
  unsigned ignored_ = 0;    // NumLock and CapsLock
  std::vector<unsigned> roots_;
  bool filtering_ = false;
};
