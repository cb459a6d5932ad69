/*
 * Checks the round trip between a hotkey as typed and its value, a modifier mask plus one key. A
 * table sends good and bad texts through Parse and compares the refusal, the word at fault and the
 * canonical text Format makes of the result. Further tests look at the parsed bits themselves,
 * send a range of keys through Format and back, and compare the sentences Message gives.
 */
#include "hotkey.h"

#include <gtest/gtest.h>

#include <string>

using Hotkey::Key;
using Hotkey::Refusal;

namespace {

struct ParseCase {
  const char* text;
  const char* canonical;  // "" when off or refused
  Refusal refusal;
  // The part at fault as it was typed, so "Ctrl+Control+J" expects "Control" and not the canonical
  // "Ctrl". It is "" when no single part is to blame, as with a missing key.
  const char* word;
};

TEST(HotkeyTest, ReadableCombinationsInTheirCanonicalForm) {
  const ParseCase cases[] = {
      {"", "", Refusal::None, ""},
      {"   ", "", Refusal::None, ""},
      {"Ctrl+Alt+Space", "Ctrl+Alt+Space", Refusal::None, ""},
      {"ctrl + shift + f9", "Ctrl+Shift+F9", Refusal::None, ""},
      {"Space+Alt+Control", "Ctrl+Alt+Space", Refusal::None, ""},
      {"Win+J", "Win+J", Refusal::None, ""},
      {"super+j", "Win+J", Refusal::None, ""},
      {"Windows+Shift+1", "Shift+Win+1", Refusal::None, ""},
      {"Strg+Alt+Entf", "Ctrl+Alt+Delete", Refusal::None, ""},
      {"Ctrl+Return", "Ctrl+Enter", Refusal::None, ""},
      {"Alt+PgDn", "Alt+PageDown", Refusal::None, ""},
      {"Ctrl+Alt+Pos1", "Ctrl+Alt+Home", Refusal::None, ""},
      {"Ctrl+Escape", "Ctrl+Esc", Refusal::None, ""},
      {"F1", "F1", Refusal::None, ""},
      {"Shift+F24", "Shift+F24", Refusal::None, ""},
      {"Ctrl+0", "Ctrl+0", Refusal::None, ""},
      {"\tAlt\t+\tz\t", "Alt+Z", Refusal::None, ""},
      // Refused, with what was wrong.
      {"J", "", Refusal::NeedsModifier, ""},
      {"Shift+J", "", Refusal::NeedsModifier, ""},
      {"Space", "", Refusal::NeedsModifier, ""},
      {"Ctrl+Alt", "", Refusal::NoKey, ""},
      {"Ctrl+Ctrl+J", "", Refusal::TwiceModifier, "Ctrl"},
      {"Ctrl+Control+J", "", Refusal::TwiceModifier, "Control"},
      {"Ctrl+J+K", "", Refusal::TwoKeys, "K"},
      {"Ctrl+J+J", "", Refusal::TwoKeys, "J"},
      {"Ctrl++J", "", Refusal::EmptyPart, ""},
      {"Ctrl+", "", Refusal::EmptyPart, ""},
      {"+J", "", Refusal::EmptyPart, ""},
      {"+", "", Refusal::EmptyPart, ""},
      {"Ctrl+F25", "", Refusal::UnknownName, "F25"},
      {"Ctrl+F0", "", Refusal::UnknownName, "F0"},
      {"Ctrl+F01", "", Refusal::UnknownName, "F01"},
      {"Ctrl+Alt+Spacebar", "", Refusal::UnknownName, "Spacebar"},
      {"Hyper+J", "", Refusal::UnknownName, "Hyper"},
      {"Ctrl+#", "", Refusal::UnknownName, "#"},
      {"Ctrl-Alt-J", "", Refusal::UnknownName, "Ctrl-Alt-J"},
      {"Ctrl+Alt J", "", Refusal::UnknownName, "Alt J"},
  };
  for (const ParseCase& c : cases) {
    Hotkey::Parsed parsed = Hotkey::Parse(c.text);
    EXPECT_EQ(parsed.refusal, c.refusal) << c.text;
    EXPECT_EQ(parsed.word, c.word) << c.text;
    // Runs for refused rows too: their combination has to format as "", just like a hotkey that is
    // off, so only the refusal tells the two apart.
    EXPECT_EQ(Hotkey::Format(parsed.combination), c.canonical) << c.text;
    if (c.refusal != Refusal::None) {
      EXPECT_EQ(parsed.combination.key, Key::None) << c.text << ": nothing of it is used";
    }
  }
}

// The table above sees only text, so a mix-up made alike in Parse and Format would pass there;
// this pins the bits and keys.
TEST(HotkeyTest, TheValueNamesModifierBitsAndAKey) {
  Hotkey::Parsed parsed = Hotkey::Parse("Ctrl+Alt+Space");
  EXPECT_EQ(parsed.combination.modifiers, Hotkey::kCtrl | Hotkey::kAlt);
  EXPECT_EQ(parsed.combination.key, Key::Space);
  parsed = Hotkey::Parse("Win+j");
  EXPECT_EQ(parsed.combination.modifiers, static_cast<unsigned>(Hotkey::kWin));
  EXPECT_EQ(parsed.combination.key, Key::J);
  EXPECT_EQ(Hotkey::Parse("Alt+F12").combination.key, Key::F12);
  EXPECT_EQ(Hotkey::Parse("Alt+7").combination.key, Key::Digit7);
}

TEST(HotkeyTest, EveryKeyFormatsToANameThatReadsBack) {
  // Counts through the enum by number, so the keys from A to PrintScreen must stay without gaps
  // and Key::None outside them. A key added after PrintScreen is not covered until the bound
  // moves.
  for (unsigned k = static_cast<unsigned>(Key::A); k <= static_cast<unsigned>(Key::PrintScreen); ++k) {
    // Ctrl is what lets a plain letter through: with Shift alone, A would come back as
    // NeedsModifier.
    Hotkey::Combination combination{Hotkey::kCtrl | Hotkey::kShift, static_cast<Key>(k)};
    std::string text = Hotkey::Format(combination);
    Hotkey::Parsed parsed = Hotkey::Parse(text);
    EXPECT_EQ(parsed.refusal, Refusal::None) << text;
    EXPECT_TRUE(parsed.combination == combination) << text;
  }
}

TEST(HotkeyTest, TheMessageSaysWhatIsWrong) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"Ctrl+Q+W", "Hotkey 'Ctrl+Q+W' cannot be used: one key only, and 'W' is a second."},
      {"Ctrl+Foo", "Hotkey 'Ctrl+Foo' cannot be used: 'Foo' is no key or modifier VEK knows."},
      {"Alt+Alt+X", "Hotkey 'Alt+Alt+X' cannot be used: 'Alt' is given twice."},
      {"Ctrl+", "Hotkey 'Ctrl+' cannot be used: a name is missing beside a '+'."},
      {"Ctrl+Shift", "Hotkey 'Ctrl+Shift' cannot be used: there is no key, only modifiers."},
      {"Shift+A",
       "Hotkey 'Shift+A' cannot be used: a key needs Ctrl, Alt or Win (only F1-F24 go without)."},
      {"Ctrl+A", ""},
  };
  for (const auto& c : cases) {
    // Message gets the text as well as the parse result because it quotes the whole text around
    // the word at fault: "Ctrl+Q+W" names 'W' as the second key. An accepted text gives an empty
    // message.
    EXPECT_EQ(Hotkey::Message(c.text, Hotkey::Parse(c.text)), c.message);
  }
}

}  // namespace
