/*
 * Turns a typed hotkey into modifier bits plus one key, and turns such a pair back into text.
 * Parse cuts the value at '+', tries each part as a modifier and then as a key, and stops at the
 * first part it has to refuse. Format writes its names from the same tables that Parse reads.
 * Message words a refusal from the Parsed result and the value as typed, and no call leaves state
 * behind for the next.
 */
#include "hotkey.h"

#include "setting_words.h"

namespace Hotkey {
namespace {

struct Name {
  const char* text;
  // Both kinds fit in an unsigned, so one row type serves two tables; the table a row stands in
  // decides which kind it is.
  unsigned value;  // a Modifier bit, or a Key
};

// The first name of each is the one Format writes.
const Name kModifierNames[] = {
    {"Ctrl", kCtrl}, {"Control", kCtrl}, {"Strg", kCtrl}, {"Alt", kAlt},        {"Shift", kShift},
    {"Win", kWin},   {"Windows", kWin},  {"Super", kWin},
};

constexpr unsigned K(Key key) { return static_cast<unsigned>(key); }

// KeyName returns the first row with a matching value, so the name Format should write goes before
// its synonyms. Letters, digits and F1 to F24 have no rows, as KeyOf and KeyName compute them.
const Name kKeyNames[] = {
    {"Space", K(Key::Space)},
    {"Leertaste", K(Key::Space)},
    {"Enter", K(Key::Enter)},
    {"Return", K(Key::Enter)},
    {"Tab", K(Key::Tab)},
    {"Esc", K(Key::Escape)},
    {"Escape", K(Key::Escape)},
    {"Backspace", K(Key::Backspace)},
    {"Insert", K(Key::Insert)},
    {"Ins", K(Key::Insert)},
    {"Einfg", K(Key::Insert)},
    {"Delete", K(Key::Delete)},
    {"Del", K(Key::Delete)},
    {"Entf", K(Key::Delete)},
    {"Home", K(Key::Home)},
    {"Pos1", K(Key::Home)},
    {"End", K(Key::End)},
    {"Ende", K(Key::End)},
    {"PageUp", K(Key::PageUp)},
    {"PgUp", K(Key::PageUp)},
    {"PageDown", K(Key::PageDown)},
    {"PgDn", K(Key::PageDown)},
    {"Up", K(Key::Up)},
    {"Down", K(Key::Down)},
    {"Left", K(Key::Left)},
    {"Right", K(Key::Right)},
    {"Pause", K(Key::Pause)},
    {"PrintScreen", K(Key::PrintScreen)},
    {"Print", K(Key::PrintScreen)},
};

// Has to match the run F1 to F24 in Key: with 25 here, "F25" would become F1 + 24, which is Space.
constexpr int kFunctionKeys = 24;

// Right only inside a run that Key declares without gaps; the result is not checked.
Key Offset(Key first, int by) { return static_cast<Key>(K(first) + static_cast<unsigned>(by)); }

bool IsFunctionKey(Key key) { return key >= Key::F1 && key <= Key::F24; }

// The key a name stands for; Key::None when it names none.
Key KeyOf(std::string_view word) {
  if (word.size() == 1) {
    char c = SettingWords::Lower(word[0]);
    if (c >= 'a' && c <= 'z') return Offset(Key::A, c - 'a');
    if (c >= '0' && c <= '9') return Offset(Key::Digit0, c - '0');
    return Key::None;
  }
  // Parse refuses empty parts and single characters returned above, so word[1] exists. "F12" gives
  // 1, then 1 * 10 + 2 = 12, and so F1 + 11. "F0" and "F05" fail the test for 1 to 9 and go on to
  // the table.
  if (SettingWords::Lower(word[0]) == 'f' && word.size() <= 3 && word[1] >= '1' && word[1] <= '9') {
    int number = word[1] - '0';
    if (word.size() == 3) {
      if (word[2] < '0' || word[2] > '9') return Key::None;
      number = number * 10 + (word[2] - '0');
    }
    return number <= kFunctionKeys ? Offset(Key::F1, number - 1) : Key::None;
  }
  for (const Name& name : kKeyNames) {
    if (SettingWords::Same(word, name.text)) return static_cast<Key>(name.value);
  }
  return Key::None;
}

unsigned ModifierOf(std::string_view word) {
  for (const Name& name : kModifierNames) {
    if (SettingWords::Same(word, name.text)) return name.value;
  }
  // Zero can mean "no modifier" because each Modifier bit is nonzero.
  return 0;
}

const char* ModifierName(unsigned modifier) {
  for (const Name& name : kModifierNames) {
    if (name.value == modifier) return name.text;
  }
  return "";
}

std::string KeyName(Key key) {
  if (key >= Key::A && key <= Key::Z) return std::string(1, static_cast<char>('A' + (K(key) - K(Key::A))));
  if (key >= Key::Digit0 && key <= Key::Digit9) {
    return std::string(1, static_cast<char>('0' + (K(key) - K(Key::Digit0))));
  }
  if (IsFunctionKey(key)) {
    int number = static_cast<int>(K(key) - K(Key::F1)) + 1;
    std::string name = "F";
    // F9 skips the tens digit; F12 writes '1', then '2'.
    if (number >= 10) name += static_cast<char>('0' + number / 10);
    name += static_cast<char>('0' + number % 10);
    return name;
  }
  for (const Name& name : kKeyNames) {
    if (name.value == K(key)) return name.text;
  }
  return std::string();
}

Parsed Refuse(Refusal refusal, std::string_view word = std::string_view()) {
  // The combination stays at its default, so modifiers gathered before the refusal do not reach
  // the caller.
  Parsed parsed;
  parsed.refusal = refusal;
  parsed.word = std::string(word);
  return parsed;
}

}  // namespace

Parsed Parse(std::string_view text) {
  Parsed parsed;
  // Tested before the split, or a blank value would end in a refusal instead of "no hotkey".
  if (SettingWords::Trim(text).empty()) return parsed;
  Combination found;
  SettingWords::Parts parts(text, '+');
  std::string_view part;
  while (parts.Next(&part)) {
    if (part.empty()) return Refuse(Refusal::EmptyPart);
    if (unsigned modifier = ModifierOf(part)) {
      if ((found.modifiers & modifier) != 0) return Refuse(Refusal::TwiceModifier, part);
      found.modifiers |= modifier;
      continue;
    }
    Key key = KeyOf(part);
    // Tested before the second-key rule, so an unknown word after a key is reported as unknown and
    // not as a second key.
    if (key == Key::None) return Refuse(Refusal::UnknownName, part);
    if (found.key != Key::None) return Refuse(Refusal::TwoKeys, part);
    found.key = key;
  }
  if (found.key == Key::None) return Refuse(Refusal::NoKey);
  // Masks Shift out before the test: Shift alone is 4 and leaves 0, while Ctrl+Shift is 5 and
  // leaves 1, which is enough.
  if ((found.modifiers & ~static_cast<unsigned>(kShift)) == 0 && !IsFunctionKey(found.key)) {
    return Refuse(Refusal::NeedsModifier);
  }
  parsed.combination = found;
  return parsed;
}

std::string Format(const Combination& combination) {
  if (combination.key == Key::None) return std::string();
  std::string text;
  for (unsigned modifier : {kCtrl, kAlt, kShift, kWin}) {
    if ((combination.modifiers & modifier) == 0) continue;
    text += ModifierName(modifier);
    text += '+';
  }
  return text + KeyName(combination.key);
}

std::string Message(std::string_view text, const Parsed& parsed) {
  std::string quoted = "'" + std::string(parsed.word) + "'";
  std::string reason;
  switch (parsed.refusal) {
    case Refusal::None:
      return std::string();
    case Refusal::EmptyPart:
      reason = "a name is missing beside a '+'";
      break;
    case Refusal::UnknownName:
      reason = quoted + " is no key or modifier VEK knows";
      break;
    case Refusal::TwiceModifier:
      reason = quoted + " is given twice";
      break;
    case Refusal::TwoKeys:
      reason = "one key only, and " + quoted + " is a second";
      break;
    case Refusal::NoKey:
      reason = "there is no key, only modifiers";
      break;
    case Refusal::NeedsModifier:
      reason = "a key needs Ctrl, Alt or Win (only F1-F24 go without)";
      break;
  }
  return "Hotkey '" + std::string(text) + "' cannot be used: " + reason + ".";
}

}  // namespace Hotkey
