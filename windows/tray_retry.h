// TrayRetryCounter: when to try putting the tray icon up. At log-on the
// taskbar may not be there yet when VEK starts, so a failed first add gets
// ten more chances, one per tick; once an add has worked no further add is
// made, so an icon the taskbar drops later stays gone.
//
// TrayIcon (tray_icon.cpp) runs every add through this class, handing in the
// real Shell_NotifyIconA call; the tests hand in a pretend taskbar. Free of
// Windows headers so it is tested natively as well.
#pragma once
#include <cstdint>

class TrayRetryCounter {
 public:
  // The add when the main window is created. `tryAdd` returns true when the
  // icon is up.
  template <typename TryAdd>
  void FirstAdd(TryAdd tryAdd) {
    if (tryAdd()) remaining_ = 0;
  }

  // At every tick: one more add while attempts remain.
  template <typename TryAdd>
  void Retry(TryAdd tryAdd) {
    if (remaining_ == 0) return;
    --remaining_;
    if (tryAdd()) remaining_ = 0;
  }

  int Remaining() const { return remaining_; }

 private:
  std::uint8_t remaining_ = 10;
};
