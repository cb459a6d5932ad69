#include "utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Every byte is one Windows-1252 character: the result is always valid
// UTF-8, ASCII stays, and the table's corners land where the code page has
// them (the undefined five as the C1 control of the same number).
TEST(Utf8Test, EveryWindows1252ByteIsOneCharacter) {
  for (int b = 1; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    const std::string utf8 = Utf8::FromWindows1252(one);
    EXPECT_TRUE(Utf8::IsValid(utf8)) << b;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8.data());
    std::uint32_t code = 0;
    EXPECT_EQ(Utf8::CharacterAt(p, p + utf8.size(), &code), static_cast<int>(utf8.size())) << b;
    if (b < 0x80 || b >= 0xA0) {
      EXPECT_EQ(code, static_cast<std::uint32_t>(b)) << b;
    }
  }
  EXPECT_EQ(Utf8::FromWindows1252("\x80\x81\x9F\xA0\xFF"),
            "\xE2\x82\xAC\xC2\x81\xC5\xB8\xC2\xA0\xC3\xBF");
}

// Into a fixed buffer: the same bytes as the std::string form while they
// fit, and never half a character when they do not.
TEST(Utf8Test, Windows1252IntoABufferKeepsWholeCharacters) {
  struct Case {
    const char* text;
    int size;
    const char* expected;
  };
  const Case cases[] = {
      {"K\xE4se", 16, "K\xC3\xA4se"},
      {"K\xE4se", 3, "K"},            // "ä" needs two bytes, one is left
      {"K\xE4se", 4, "K\xC3\xA4"},
      {"\x80x", 4, "\xE2\x82\xAC"},  // three bytes and the NUL
      {"\x80x", 3, ""},
      {"", 1, ""},
  };
  for (const Case& c : cases) {
    char out[16] = "untouched";
    int n = Utf8::FromWindows1252(c.text, out, c.size);
    EXPECT_STREQ(out, c.expected) << c.text << " in " << c.size;
    EXPECT_EQ(n, static_cast<int>(std::string(c.expected).size()));
  }
  char out[200];
  const char* all = "\x80\x81\x9F\xA0\xFF plain";
  Utf8::FromWindows1252(all, out, sizeof out);
  EXPECT_EQ(out, Utf8::FromWindows1252(std::string(all)));
}

TEST(Utf8Test, Utf8StaysAndAnythingElseIsWindows1252) {
  EXPECT_EQ(Utf8::FromUtf8OrWindows1252("K\xC3\xA4se"), "K\xC3\xA4se");
  EXPECT_EQ(Utf8::FromUtf8OrWindows1252("K\xE4se"), "K\xC3\xA4se");
  // One stray byte decides for the whole text.
  EXPECT_EQ(Utf8::FromUtf8OrWindows1252("\xC3\xA4\xE4"), "\xC3\x83\xC2\xA4\xC3\xA4");
  EXPECT_EQ(Utf8::FromUtf8OrWindows1252(""), "");
  EXPECT_FALSE(Utf8::IsValid("\xC0\xAF"));      // overlong
  EXPECT_FALSE(Utf8::IsValid("\xED\xA0\x80"));  // a UTF-16 half
  EXPECT_FALSE(Utf8::IsValid("caf\xC3"));       // cut short
  EXPECT_TRUE(Utf8::IsValid("\xF0\x9F\x98\x80"));
}

}  // namespace
