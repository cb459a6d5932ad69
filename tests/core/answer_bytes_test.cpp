/*
 * Runs tables of byte strings through the AnswerText functions and compares the results byte for
 * byte. Non-ASCII text is written as hex escapes, so the tests do not depend on the encoding of
 * the source. The folding, display and width tests take text that is already UTF-8; one folding
 * check passes Decode's result straight on. The table loops use EXPECT checks under SCOPED_TRACE,
 * so a failing row is named and does not stop the later ones.
 */
#include "answer_bytes.h"

#include <gtest/gtest.h>

#include <string>

using AnswerText::Encoding;

namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  Encoding encoding;
  std::string utf8;
};

TEST(AnswerTextTest, DecodesUtf8WhereValidElseCp1252) {
  // E4 opens a three-byte sequence in UTF-8, but the s after it is no continuation byte, so the
  // text is read as cp1252 and E4 becomes U+00E4, stored as C3 A4.
  const DecodeCase cases[] = {
      {"ASCII", "Mail", Encoding::Auto, "Mail"},
      {"valid UTF-8 stays", "K\xC3\xA4se", Encoding::Auto, "K\xC3\xA4se"},
      {"cp1252 umlaut", "K\xE4se", Encoding::Auto, "K\xC3\xA4se"},
      {"cp1252 euro and quotes", "\x80 \x93x\x94", Encoding::Auto, "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"},
      {"cp1252 undefined byte", "a\x81z", Encoding::Auto, "a\xC2\x81z"},
      // Sequences that look like UTF-8 but are not: the whole line is cp1252.
      {"overlong form", "\xC0\xAF", Encoding::Auto, "\xC3\x80\xC2\xAF"},
      {"surrogate", "\xED\xA0\x80", Encoding::Auto, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"cut sequence", "caf\xC3", Encoding::Auto, "caf\xC3\x83"},
      {"mixed: one invalid byte decides", "\xC3\xA4 \xE4", Encoding::Auto, "\xC3\x83\xC2\xA4 \xC3\xA4"},
      {"four-byte emoji", "\xF0\x9F\x98\x80", Encoding::Auto, "\xF0\x9F\x98\x80"},
      {"forced cp1252 on valid UTF-8", "\xC3\xA4", Encoding::Cp1252, "\xC3\x83\xC2\xA4"},
      {"forced UTF-8 replaces", "K\xE4se", Encoding::Utf8, "K\xEF\xBF\xBDse"},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AnswerText::Decode(c.bytes, c.encoding), c.utf8);
    // Holds even for byte 81, which cp1252 leaves undefined and which comes out as U+0081, and for
    // the forced UTF-8 row, where the bad byte becomes U+FFFD.
    EXPECT_TRUE(AnswerText::IsValidUtf8(AnswerText::Decode(c.bytes, c.encoding)));
  }
}

TEST(AnswerTextTest, FoldsLettersOfEveryScript) {
  EXPECT_EQ(AnswerText::FoldCase("MAIL Box"), "mail box");
  // A fold that adds 32 without checking both ends of the range would turn @ into a backquote.
  EXPECT_EQ(AnswerText::FoldCase("[Z]@`"), "[z]@`");  // the neighbours of A-Z stay
  EXPECT_EQ(AnswerText::FoldCase("CAF\xC3\x89"), "caf\xC3\xA9");
  // A Windows-1252 spelling, decoded, folds as the UTF-8 one does.
  EXPECT_EQ(AnswerText::FoldCase(AnswerText::Decode("B\xDCRO", AnswerText::Encoding::Auto)),
            AnswerText::FoldCase("b\xC3\xBCro"));
}

TEST(AnswerTextTest, CategoryIsTheTextBeforeTheFirstColonBlank) {
  EXPECT_EQ(AnswerText::CategoryOf("proj: write: tests"), "proj");
  EXPECT_EQ(AnswerText::CategoryOf("10:30 call"), "10:30 call");  // no blank after the colon
  EXPECT_EQ(AnswerText::CategoryOf("Lunch"), "Lunch");
  // A separator at the very start counts, so the category is empty and not the whole text.
  EXPECT_EQ(AnswerText::CategoryOf(": odd"), "");
}

struct VisibleCase {
  const char* name;
  std::string text;
  std::string shown;
};

TEST(AnswerTextTest, ControlCharactersAreShownNotSent) {
  // The caret form flips bit 40 hex: 1B gives [, 7F gives ?. Some literals are split because a hex
  // escape takes in every hex digit after it, so 9B and 31m must not touch.
  const VisibleCase cases[] = {
      {"plain", "Mail", "Mail"},
      {"escape sequence", "\x1B[2J\x1B]0;owned\x07", "^[[2J^[]0;owned^G"},
      {"tab and bell", "a\tb\x07", "a^Ib^G"},
      {"delete", "x\x7F", "x^?"},
      {"C1 CSI", "\xC2\x9B" "31m", "<U+009B>31m"},
      {"right-to-left override", "abc\xE2\x80\xAE" "def", "abc<U+202E>def"},
      {"letters outside ASCII stay", "K\xC3\xA4se \xE2\x82\xAC", "K\xC3\xA4se \xE2\x82\xAC"},
  };
  for (const VisibleCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AnswerText::Visible(c.text), c.shown);
  }
}

struct WidthCase {
  const char* name;
  std::string text;
  int columns;
  std::string fitsInFive;  // the longest start that takes at most 5 columns
};

// Text tables line up on a terminal only if the columns are counted as the
// terminal draws them.
TEST(AnswerTextTest, ColumnsAreCountedAsATerminalDrawsThem) {
  const WidthCase cases[] = {
      {"ASCII", "Mail", 4, "Mail"},
      {"Latin letters", "K\xC3\xA4se", 4, "K\xC3\xA4se"},
      {"CJK ideographs are two each", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 6, "\xE6\x97\xA5\xE6\x9C\xAC"},
      {"Hangul syllables", "\xED\x95\x9C\xEA\xB5\xAD", 4, "\xED\x95\x9C\xEA\xB5\xAD"},
      {"fullwidth forms", "\xEF\xBD\x86\xEF\xBD\x95\xEF\xBD\x8C", 6, "\xEF\xBD\x86\xEF\xBD\x95"},
      {"emoji", "ok \xF0\x9F\x91\x8D", 5, "ok \xF0\x9F\x91\x8D"},
      {"a combining accent takes none", "Cafe\xCC\x81s", 5, "Cafe\xCC\x81s"},
      {"zero-width space, word joiner", "a\xE2\x80\x8B" "b\xE2\x81\xA0" "c", 3, "a\xE2\x80\x8B" "b\xE2\x81\xA0" "c"},
      {"a wide character never cut in half", "abcd\xE6\x97\xA5", 6, "abcd"},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AnswerText::Width(c.text), c.columns);
    // The result can be narrower than five columns: abcd takes four, and the ideograph needs two,
    // so it is left out whole.
    EXPECT_EQ(AnswerText::FitColumns(c.text, 5), c.fitsInFive);
  }
}

}  // namespace
