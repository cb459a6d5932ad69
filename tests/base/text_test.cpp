#include "text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextTest, CopyTextStopsAtTheBufferAndTerminates) {
  char small[4];
  EXPECT_EQ(CopyText(small, sizeof small, "abcdef"), 3);
  EXPECT_STREQ(small, "abc");
  EXPECT_EQ(CopyText(small, sizeof small, ""), 0);
  EXPECT_STREQ(small, "");
  EXPECT_EQ(CopyText(small, 0, "abc"), 0);  // no room, nothing written
}

TEST(TextTest, AsciiCompareNoCaseIgnoresOnlyAsciiCase) {
  EXPECT_EQ(AsciiCompareNoCase("Programming", "pROGRAMMING"), 0);
  EXPECT_EQ(AsciiCompareNoCase("", ""), 0);
  EXPECT_NE(AsciiCompareNoCase("abc", "abcd"), 0);
  EXPECT_NE(AsciiCompareNoCase("\xE4", "\xC4"), 0);  // not ASCII: left to the platform
  EXPECT_LT(AsciiCompareNoCase("a", "B"), 0);
}

TEST(TextTest, FlattenLineBreaksKeepsAnswersOnOneLine) {
  char text[] = "one\r\n[VEK]\nLogFile=x\rend";
  FlattenLineBreaks(text);
  EXPECT_STREQ(text, "one  [VEK] LogFile=x end");
}

}  // namespace
