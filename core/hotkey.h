// Hotkey: the key combination that opens the prompt from anywhere, named in
// section "VEK" in a readable form and off while the value is empty:
//
//   Hotkey=Ctrl+Alt+Space
//   Hotkey=ctrl + shift + f9    the same rules, any case, blanks around '+'
//
// Modifiers: Ctrl (Control, Strg), Alt, Shift, Win (Windows, Super), in any
// order, each once. Exactly one key: a letter A-Z, a digit 0-9, F1-F24,
// Space, Enter, Tab, Esc, Backspace, Insert, Delete, Home, End, PageUp,
// PageDown, Up, Down, Left, Right, Pause, PrintScreen, and a few other
// names for those (Return, Escape, Del, Ins, PgUp, PgDn, Print; the German
// keyboard's Leertaste, Entf, Einfg, Pos1, Ende). A key other than F1-F24
// needs Ctrl, Alt or Win, since alone or with Shift it is what people type.
// The value is platform-neutral; each front end turns it into its own
// codes (RegisterHotKey's, X11's).
#pragma once
#include <string>
#include <string_view>

namespace Hotkey {

constexpr const char* kHotkey = "Hotkey";

enum Modifier : unsigned { kCtrl = 1, kAlt = 2, kShift = 4, kWin = 8 };

// Letters and digits in order, so a front end maps them by offset.
enum class Key : unsigned char {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  F13, F14, F15, F16, F17, F18, F19, F20, F21, F22, F23, F24,
  Space, Enter, Tab, Escape, Backspace, Insert, Delete, Home, End, PageUp, PageDown,
  Up, Down, Left, Right, Pause, PrintScreen,
};

struct Combination {
  unsigned modifiers = 0;  // Modifier bits
  Key key = Key::None;     // None: no hotkey
  bool operator==(const Combination& other) const {
    return modifiers == other.modifiers && key == other.key;
  }
};

// Why a value names no combination.
enum class Refusal {
  None,
  EmptyPart,      // "Ctrl++J", "Ctrl+": nothing between or after a '+'
  UnknownName,    // not a modifier or key this list knows
  TwiceModifier,  // "Ctrl+Control+J"
  TwoKeys,        // "Ctrl+J+K"
  NoKey,          // "Ctrl+Alt"
  NeedsModifier,  // "J", "Shift+J": would take the key from typing
};

struct Parsed {
  Combination combination;         // none unless refusal is None
  Refusal refusal = Refusal::None;
  std::string word;                // the part refused (UnknownName, TwiceModifier, TwoKeys)
};

// An empty or blank value is no hotkey, and no refusal.
Parsed Parse(std::string_view text);

// The canonical form, which Parse reads back as the same value: modifiers
// as Ctrl+Alt+Shift+Win, then the key ("Ctrl+Alt+Space", "Shift+F9",
// "Win+J"); empty for no hotkey.
std::string Format(const Combination& combination);

// One line for the user, in English, naming the value as typed: "Hotkey
// 'Ctrl+Q+W' cannot be used: one key only, and 'W' is a second." A front
// end that translates holds its own texts in the order of Refusal.
std::string Message(std::string_view text, const Parsed& parsed);

}  // namespace Hotkey
