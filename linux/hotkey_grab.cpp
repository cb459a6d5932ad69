/*
 * Turns a key combination into passive key grabs on the root window of each X screen and reports a
 * press through Pressed. Grab finds the key code and modifier masks in the keyboard's current
 * mapping, sends the grabs, and installs the native event filter only when no other program holds
 * a part. The filter compares events with the fields Grab has set, and Release undoes the grabs
 * from the same fields, so it has to run before they change. A keycode_ of 0 means that nothing is
 * held.
 */
#include "hotkey_grab.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// X11 key symbols (the X protocol's own numbers).
constexpr unsigned kSymA = 0x61, kSym0 = 0x30, kSymF1 = 0xffbe, kSymSpace = 0x20;
constexpr unsigned kSymNumLock = 0xff7f, kSymAltL = 0xffe9, kSymSuperL = 0xffeb;
// X11's modifier masks that do not depend on the keyboard's layout.
constexpr unsigned kShiftMask = 1, kLockMask = 2, kControlMask = 4;
constexpr unsigned kMod1Mask = 8, kMod4Mask = 64;
constexpr uint8_t kBadAccess = 10;
constexpr uint8_t kKeyPress = 2;

// Null when Qt does not run on X11; Grab and Release both test for it.
xcb_connection_t* Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

unsigned SymbolOf(Hotkey::Key key) {
  using K = Hotkey::Key;
  const auto k = static_cast<unsigned>(key);
  // The subtractions need A to Z, the digits and F1 to F24 to stand in order without gaps in
  // Hotkey::Key. F5, for one, gives 0xffbe + 4 = 0xffc2.
  if (key >= K::A && key <= K::Z) return kSymA + (k - static_cast<unsigned>(K::A));
  if (key >= K::Digit0 && key <= K::Digit9) return kSym0 + (k - static_cast<unsigned>(K::Digit0));
  if (key >= K::F1 && key <= K::F24) return kSymF1 + (k - static_cast<unsigned>(K::F1));
  switch (key) {
    case K::Space: return kSymSpace;
    case K::Enter: return 0xff0d;
    case K::Tab: return 0xff09;
    case K::Escape: return 0xff1b;
    case K::Backspace: return 0xff08;
    case K::Insert: return 0xff63;
    case K::Delete: return 0xffff;
    case K::Home: return 0xff50;
    case K::End: return 0xff57;
    case K::PageUp: return 0xff55;
    case K::PageDown: return 0xff56;
    case K::Up: return 0xff52;
    case K::Down: return 0xff54;
    case K::Left: return 0xff51;
    case K::Right: return 0xff53;
    case K::Pause: return 0xff13;
    case K::PrintScreen: return 0xff61;
    default: return 0;
  }
}

// The keyboard's current mapping, asked once per grab.
class KeyMap {
 public:
  explicit KeyMap(xcb_connection_t* c) : c_(c) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    min_ = setup->min_keycode;
    // Both ends count, hence the + 1: key codes 8 to 255 are 248 codes.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    // A failed request leaves a null pointer, which CodeOf and MaskOf test for. The replies belong
    // to the caller, so the destructor frees them.
    keys_ = xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, min_, count), nullptr);
    mods_ = xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
  }
  ~KeyMap() {
    std::free(keys_);
    std::free(mods_);
  }
  // A copy would free the same two replies a second time.
  KeyMap(const KeyMap&) = delete;
  KeyMap& operator=(const KeyMap&) = delete;

  // The first key code that types `symbol`; 0 when none does.
  unsigned CodeOf(unsigned symbol) const {
    if (keys_ == nullptr || keys_->keysyms_per_keycode == 0) return 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(keys_);
    const int length = xcb_get_keyboard_mapping_keysyms_length(keys_);
    for (int i = 0; i < length; ++i) {
      // The table holds keysyms_per_keycode symbols in a row for each key code, so the division
      // gives the key. With codes from 8 and 7 symbols each, index 212 is key 8 + 30 = 38.
      if (symbols[i] == symbol) return min_ + i / keys_->keysyms_per_keycode;
    }
    return 0;
  }

  // The modifier mask a key of `symbol` sets; `fallback` when no modifier has one.
  unsigned MaskOf(unsigned symbol, unsigned fallback) const {
    const unsigned code = CodeOf(symbol);
    // Code 0 must not reach the search: unused places in the modifier table are 0 too and would
    // match it.
    if (mods_ == nullptr || code == 0) return fallback;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mods_);
    for (int m = 0; m < 8; ++m) {
      for (int i = 0; i < mods_->keycodes_per_modifier; ++i) {
        // One row of key codes for each of the eight modifiers, and row m stands for bit m: a key
        // found in row 4 gives mask 16.
        if (codes[m * mods_->keycodes_per_modifier + i] == code) return 1u << m;
      }
    }
    return fallback;
  }

 private:
  xcb_connection_t* c_;
  xcb_keycode_t min_ = 0;
  xcb_get_keyboard_mapping_reply_t* keys_ = nullptr;
  xcb_get_modifier_mapping_reply_t* mods_ = nullptr;
};

}  // namespace

HotkeyGrab::~HotkeyGrab() {
  if (filtering_) QCoreApplication::instance()->removeNativeEventFilter(this);
}

HotkeyGrab::Result HotkeyGrab::Grab(const Hotkey::Combination& combination) {
  // Comes first because the old key code, masks and roots are needed to undo the old grabs. It
  // also makes a call with no key turn the hotkey off.
  Release();
  if (combination.key == Hotkey::Key::None) return Result::Off;
  xcb_connection_t* c = Connection();
  if (c == nullptr) return Result::NoX11;
  const KeyMap map(c);
  keycode_ = map.CodeOf(SymbolOf(combination.key));
  if (keycode_ == 0) return Result::Taken;  // no key of this keyboard types it
  modifiers_ = 0;
  if (combination.modifiers & Hotkey::kCtrl) modifiers_ |= kControlMask;
  if (combination.modifiers & Hotkey::kShift) modifiers_ |= kShiftMask;
  if (combination.modifiers & Hotkey::kAlt) modifiers_ |= map.MaskOf(kSymAltL, kMod1Mask);
  if (combination.modifiers & Hotkey::kWin) modifiers_ |= map.MaskOf(kSymSuperL, kMod4Mask);
  const unsigned numLock = map.MaskOf(kSymNumLock, 0);
  ignored_ = kLockMask | numLock;

  // A grab matches one exact modifier state, so each state of the two locks needs its own.
  // Ctrl+Alt as 12 with NumLock on 16 is grabbed as 12, 14, 28 and 30; without a NumLock modifier
  // two grabs do.
  std::vector<unsigned> extras = {0, kLockMask};
  if (numLock != 0) extras.insert(extras.end(), {numLock, kLockMask | numLock});
  for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem;
       xcb_screen_next(&it)) {
    roots_.push_back(it.data->root);
  }
  bool taken = false;
  std::vector<xcb_void_cookie_t> cookies;
  for (unsigned root : roots_) {
    for (unsigned extra : extras) {
      cookies.push_back(xcb_grab_key_checked(c, 1, root, static_cast<uint16_t>(modifiers_ | extra),
                                             static_cast<xcb_keycode_t>(keycode_),
                                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
  }
  // All requests are sent before the first answer is awaited, which spares a round trip to the
  // server for each grab.
  for (xcb_void_cookie_t cookie : cookies) {
    if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
      if (error->error_code == kBadAccess) taken = true;
      std::free(error);
    }
  }
  if (taken) {
    // Some of the grabs may have succeeded; Release gives them back, so the combination is never
    // half held.
    Release();
    return Result::Taken;
  }
  QCoreApplication::instance()->installNativeEventFilter(this);
  filtering_ = true;
  return Result::Grabbed;
}

// Every grab of ours with this key and modifiers; a part another program
// holds is not ours to release, and X11 leaves it alone.
void HotkeyGrab::Release() {
  xcb_connection_t* c = Connection();
  if (c != nullptr && keycode_ != 0) {
    // Rebuilds Grab's lock masks from ignored_. Without a NumLock modifier the last two repeat the
    // first two, which does no harm.
    const unsigned extras[] = {0, kLockMask, ignored_ & ~kLockMask, ignored_};
    for (unsigned root : roots_) {
      for (unsigned extra : extras) {
        xcb_ungrab_key(c, static_cast<xcb_keycode_t>(keycode_), root,
                       static_cast<uint16_t>(modifiers_ | extra));
      }
    }
    // xcb only queues the requests; without the flush the key could stay grabbed until something
    // else is sent.
    xcb_flush(c);
  }
  roots_.clear();
  // Makes a second Release send nothing and the filter pass every event on.
  keycode_ = 0;
  if (filtering_) QCoreApplication::instance()->removeNativeEventFilter(this);
  filtering_ = false;
}

bool HotkeyGrab::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
  if (eventType != "xcb_generic_event_t" || keycode_ == 0) return false;
  auto* event = static_cast<xcb_generic_event_t*>(message);
  // The top bit only marks an event that a client sent; the other seven are its type.
  if ((event->response_type & 0x7f) != kKeyPress) return false;
  auto* press = static_cast<xcb_key_press_event_t*>(message);
  // Keeps the eight modifier bits, without mouse buttons and keyboard group, and drops the locks.
  // Ctrl+Alt with NumLock on arrives as 28, and 28 without 18 is 12, equal to modifiers_.
  const unsigned state = press->state & 0xff & ~ignored_;
  if (press->detail != keycode_ || state != modifiers_) return false;
  bool ours = false;
  for (unsigned root : roots_) ours = ours || press->event == root;
  // A press reported to a window other than a root is left to Qt.
  if (!ours) return false;
  emit Pressed();
  return true;
}
