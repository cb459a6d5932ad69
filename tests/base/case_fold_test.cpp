#include "case_fold.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Pair {
  const char* a;
  const char* b;
  bool same;
};

// A few letters of each script the table covers, both ends of its runs, and
// what simple folding leaves apart.
const Pair kPairs[] = {
    {"Mail", "MAIL", true},
    {"B\xC3\xBCro", "B\xC3\x9CRO", true},                  // Büro, BÜRO: Latin-1
    {"Caf\xC3\xA9", "CAF\xC3\x89", true},                  // Café, CAFÉ
    {"\xC3\xA0\xC3\xBE", "\xC3\x80\xC3\x9E", true},        // àþ, ÀÞ: the ends of Latin-1's letters
    {"\xC3\xB7", "\xC3\x97", false},                       // ÷ and ×: no letters
    {"\xC3\xBF", "\xC5\xB8", true},                        // ÿ, Ÿ
    {"\xC5\x82\xC3\xB3" "d\xC5\xBA", "\xC5\x81\xC3\x93" "D\xC5\xB9", true},  // łódź, ŁÓDŹ: Extended-A
    {"\xC4\x81", "\xC4\x80", true},                        // ā, Ā: first of a run two apart
    {"\xC5\xBF", "S", true},                               // long s ſ folds to s
    {"\xC7\x86", "\xC7\x84", true},                        // ǆ, Ǆ: Extended-B
    {"\xC7\x86", "\xC7\x85", true},                        // ǆ, ǅ (title case)
    {"\xCE\xB1\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1", "\xCE\x91\xCE\x98\xCE\x89\xCE\x9D\xCE\x91", true},  // αθήνα, ΑΘΉΝΑ
    {"\xCF\x82", "\xCE\xA3", true},                        // final sigma ς, Σ
    {"\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", "\xD0\x9C\xD0\x9E\xD0\xA1\xD0\x9A\xD0\x92\xD0\x90", true},  // москва, МОСКВА
    {"\xD1\x91\xD0\xB6", "\xD0\x81\xD0\x96", true},        // ёж, ЁЖ
    {"\xD5\xA1", "\xD4\xB1", true},                        // Armenian ա, Ա
    {"\xE1\xBA\xA1", "\xE1\xBA\xA0", true},                // Vietnamese ạ, Ạ
    {"\xE1\xBA\x9E", "\xC3\x9F", true},                    // capital sharp s ẞ folds to ß
    {"\xC3\x9F", "ss", false},                             // but ß is not ss: a full fold
    {"\xE2\x84\xAA", "k", true},                           // Kelvin sign
    {"\xEF\xBC\xA1", "\xEF\xBD\x81", true},                // fullwidth Ａ, ａ
    {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", true},        // Deseret, four bytes
    {"I", "\xC4\xB1", false},                              // dotless ı stays apart
    {"i", "\xC4\xB0", false},                              // and dotted İ
    {"abc", "abcd", false},
    {"", "", true},
    {"\xC3", "\xC3", true},                                // a stray byte equals itself
    {"\xE9", "\xC9", false},                               // but is not folded (no UTF-8)
};

TEST(CaseFoldTest, TextsTheSameWithoutRegardToCase) {
  for (const Pair& p : kPairs) {
    SCOPED_TRACE(std::string(p.a) + " / " + p.b);
    EXPECT_EQ(CaseFold::Compare(p.a, p.b) == 0, p.same);
    EXPECT_EQ(CaseFold::Compare(p.b, p.a) == 0, p.same);
    EXPECT_EQ(CaseFold::FoldUtf8(p.a) == CaseFold::FoldUtf8(p.b), p.same);
  }
}

TEST(CaseFoldTest, OrdersByFoldedCharacters) {
  EXPECT_LT(CaseFold::Compare("a", "B"), 0);
  EXPECT_GT(CaseFold::Compare("b", "A"), 0);
  EXPECT_LT(CaseFold::Compare("ab", "ABC"), 0);
  EXPECT_LT(CaseFold::Compare("z", "\xC3\xA9"), 0);       // é after every ASCII letter
  EXPECT_LT(CaseFold::Compare("\xF4\x8F\xBF\xBF", "\xFF"), 0);  // a stray byte after U+10FFFF
}

TEST(CaseFoldTest, FoldsToLowerCaseKeepingWhatIsNoLetter) {
  EXPECT_EQ(CaseFold::FoldUtf8("B\xC3\x9CRO: Plan 2"), "b\xC3\xBCro: plan 2");
  EXPECT_EQ(CaseFold::FoldUtf8("\xE2\x84\xAA"), "k");  // three bytes become one
  EXPECT_EQ(CaseFold::FoldUtf8("A\xFF" "B"), "a\xFF" "b");
  EXPECT_EQ(CaseFold::Fold(0x130), 0x130u);
  EXPECT_EQ(CaseFold::Fold(0x10FFFF), 0x10FFFFu);
  EXPECT_EQ(CaseFold::Fold(0x1E921), 0x1E943u);  // Adlam, the table's last run
}

}  // namespace
