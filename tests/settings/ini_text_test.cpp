// IniText straight on text in memory: the same expectations natively and
// under Wine, since this is our code on both (the contract suite covers where
// the Windows functions differ).
#include "ini_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using IniText::Edit;

std::string Text(const IniText::Bytes& bytes) { return std::string(bytes.view()); }

IniText::Bytes BytesOf(const std::string& text) {
  IniText::Bytes bytes;
  bytes.Append(text);
  return bytes;
}

struct LookupCase {
  const char* name;
  std::string text;
  const char* section;
  const char* key;
  bool found;
  std::string value;
};

class Lookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(Lookup, FindsTheValueAsTheProgramSeesIt) {
  const LookupCase& c = GetParam();
  std::string_view value = "untouched";
  EXPECT_EQ(c.found, IniText::Lookup(c.text.data(), c.text.size(), c.section, c.key, value));
  if (c.found) {
    EXPECT_EQ(c.value, std::string(value));
  }
}

const LookupCase kLookupCases[] = {
    {"CrLfLines", "[VEK]\r\nSilent=1\r\nMinutes=5\r\n", "VEK", "Minutes", true, "5"},
    {"LfLines", "[VEK]\nSilent=1\nMinutes=5\n", "VEK", "Minutes", true, "5"},
    {"CrLines", "[VEK]\rSilent=1\rMinutes=5\r", "VEK", "Minutes", true, "5"},
    {"CrInsideAValueEndsIt", "[VEK]\r\nLogFile=a\rb\r\n", "VEK", "LogFile", true, "a"},
    {"ValueRunsToTheEndOfText", "[VEK]\r\nMinutes=45", "VEK", "Minutes", true, "45"},
    {"BlanksBeforeTheEndOfText", "[VEK]\r\nMinutes= 45 \t", "VEK", "Minutes", true, "45"},
    {"Utf8MarkBeforeFirstHeader", "\xEF\xBB\xBF[VEK]\r\nMinutes=5\r\n", "VEK", "Minutes", true,
     "5"},
    // Only the start of the text is an editor's mark; later it is line text.
    {"Utf8MarkLaterHidesTheHeader", "[Other]\r\n\xEF\xBB\xBF[VEK]\r\nMinutes=5\r\n", "VEK",
     "Minutes", false, ""},
    {"SecondUtf8MarkHidesTheHeader", "\xEF\xBB\xBF\xEF\xBB\xBF[VEK]\r\nMinutes=5\r\n", "VEK",
     "Minutes", false, ""},
    {"NamesIgnoreAsciiCase", "[vEk]\r\nMINUTES=5\r\n", "VeK", "minutes", true, "5"},
    {"OnlyAsciiCaseIsFolded", "[\xE4]\r\nk=1\r\n", "\xC4", "k", false, ""},
    {"BlanksAroundNamesInTheText", " \t[ VEK ]\v\r\n\f Minutes \t=  45 \t\r\n", "VEK", "Minutes",
     true, "45"},
    {"BlanksAroundTheCallersNames", "[VEK]\r\nMinutes=45\r\n", " VEK\t", "\tMinutes ", true, "45"},
    {"TextAfterTheHeader", "[VEK] ; options\r\nMinutes=45\r\n", "VEK", "Minutes", true, "45"},
    {"HeaderNameRunsToTheLastBracket", "[a]b]\r\nk=1\r\n", "a]b", "k", true, "1"},
    {"InnerBlanksKept", "[VEK]\r\nLogFile=C:\\My Logs\\a b.log\r\n", "VEK", "LogFile", true,
     "C:\\My Logs\\a b.log"},
    {"EqualsInTheValue", "[VEK]\r\nLogFile=a=b\r\n", "VEK", "LogFile", true, "a=b"},
    {"DoubleQuotesRemovedBlanksInsideKept", "[VEK]\r\nLogFile= \" a b \" \r\n", "VEK", "LogFile",
     true, " a b "},
    {"SingleQuotesRemoved", "[VEK]\r\nLogFile='x'\r\n", "VEK", "LogFile", true, "x"},
    {"OnlyOnePairRemoved", "[VEK]\r\nLogFile=\"\"x\"\"\r\n", "VEK", "LogFile", true, "\"x\""},
    {"EmptyQuotesAreEmpty", "[VEK]\r\nLogFile=\"\"\r\n", "VEK", "LogFile", true, ""},
    {"MismatchedQuotesKept", "[VEK]\r\nLogFile=\"x'\r\n", "VEK", "LogFile", true, "\"x'"},
    {"LoneQuoteKept", "[VEK]\r\nLogFile=\"\r\n", "VEK", "LogFile", true, "\""},
    {"NulEndsTheValue", std::string("[VEK]\r\nMinutes=3\0 4\r\n", 20), "VEK", "Minutes", true, "3"},
    // The quotes are matched after the cut, so the closing one is gone.
    {"NulBeforeTheClosingQuote", std::string("[VEK]\r\nLogFile=\"a\0\"\r\n", 21), "VEK",
     "LogFile", true, "\"a"},
    {"NulInTheTextBeforeTheSection", std::string("x\0y\r\n[VEK]\r\nMinutes=5\r\n", 23), "VEK",
     "Minutes", true, "5"},
    {"EmptyValueIsFound", "[VEK]\r\nSilent=\r\n", "VEK", "Silent", true, ""},
    {"BlankValueIsEmpty", "[VEK]\r\nSilent= \t \r\n", "VEK", "Silent", true, ""},
    {"FirstDuplicateKeyWins", "[VEK]\r\nMinutes=1\r\nminutes=2\r\n", "VEK", "Minutes", true, "1"},
    {"SecondSectionOfTheSameNameIgnored",
     "[VEK]\r\nSilent=1\r\n[Latest]\r\nJob0=a\r\n[vek]\r\nMinutes=5\r\n", "VEK", "Minutes", false,
     ""},
    {"MissingSection", "[Other]\r\nMinutes=5\r\n", "VEK", "Minutes", false, ""},
    {"MissingKey", "[VEK]\r\nSilent=1\r\n", "VEK", "Minutes", false, ""},
    {"KeyOfTheNextSectionNotTaken", "[VEK]\r\nSilent=1\r\n[Latest]\r\nMinutes=5\r\n", "VEK",
     "Minutes", false, ""},
    {"KeyBeforeAnySectionNotTaken", "Minutes=1\r\n[VEK]\r\n", "VEK", "Minutes", false, ""},
    {"LineWithoutEqualsIsNoKey", "[VEK]\r\nSilent\r\n", "VEK", "Silent", false, ""},
    // Such a line is the key, with no value: the first key wins all the same.
    {"KeyWithoutEqualsHidesALaterOne", "[VEK]\r\n Silent \r\nSilent=1\r\n", "VEK", "Silent",
     false, ""},
    // Ctrl-Z is a blank, wherever blanks are trimmed.
    {"CtrlZAfterTheValue", "[VEK]\r\nSilent=1\x1A\r\n", "VEK", "Silent", true, "1"},
    {"CtrlZInsideTheValueKept", "[VEK]\r\nSilent=1\x1A" "2\r\n", "VEK", "Silent", true,
     "1\x1A" "2"},
    {"CtrlZBeforeTheHeader", "\x1A[VEK]\r\nSilent=1\r\n", "VEK", "Silent", true, "1"},
    {"CtrlZInsideTheBrackets", "[\x1AVEK\x1A]\r\nSilent=1\r\n", "VEK", "Silent", true, "1"},
    {"CtrlZAroundTheKey", "[VEK]\r\n\x1ASilent\x1A=1\r\n", "VEK", "Silent", true, "1"},
    {"CtrlZAroundTheCallersName", "[VEK]\r\nSilent=1\r\n", "VEK\x1A", "\x1ASilent", true, "1"},
    // Names end at a NUL.
    {"NulEndsASectionName", std::string("[V\0EK]\r\nSilent=1\r\n", 17), "V", "Silent", true,
     "1"},
    {"NulEndsAKeyName", std::string("[VEK]\r\nSi\0lent=1\r\n", 17), "VEK", "Si", true, "1"},
    // The lines before the first header are the section of the empty name.
    {"EmptySectionNameBeforeTheFirstHeader", "; c\r\nA=1\r\n[VEK]\r\nB=2\r\n", "", "A", true,
     "1"},
    {"BlankSectionNameIsEmpty", "A=1\r\n[VEK]\r\n", " \t", "A", true, "1"},
    {"EmptySectionNameBehindAMark", "\xEF\xBB\xBF" "A=1\r\n[VEK]\r\n", "", "A", true, "1"},
    {"EmptySectionNameEndsAtTheFirstHeader", "[VEK]\r\nA=1\r\n", "", "A", false, ""},
    // "[]" is a later section of that name: it never counts.
    {"EmptyHeaderIsNotTheFirst", "A=1\r\n[]\r\nA=2\r\nB=3\r\n", "", "B", false, ""},
    {"EmptyHeaderAtTheTop", "[]\r\nA=2\r\n", "", "A", false, ""},
    {"BracketWithoutCloseIsALine", "[VEK]\r\n[Other\r\nA=1\r\n", "VEK", "A", true, "1"},
    {"CommentIsNotTheKey", "[VEK]\r\n;Silent=1\r\nSilent=0\r\n", "VEK", "Silent", true, "0"},
    {"KeyIsNotAPrefixMatch", "[VEK]\r\nSilentMode=1\r\n", "VEK", "Silent", false, ""},
    {"EmptyText", "", "VEK", "Minutes", false, ""},
    {"NullSection", "[VEK]\r\nMinutes=5\r\n", nullptr, "Minutes", false, ""},
    {"NullKey", "[VEK]\r\nMinutes=5\r\n", "VEK", nullptr, false, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, Lookup, ::testing::ValuesIn(kLookupCases),
                         [](const ::testing::TestParamInfo<LookupCase>& info) {
                           return std::string(info.param.name);
                         });

// The text is the bytes given, not up to a NUL or past the end: the file side
// passes its buffer as read, without a terminator.
TEST(LookupBounds, ReadsNoFurtherThanSize) {
  const std::string text = "[VEK]\r\nMinutes=56";
  std::string_view value;
  ASSERT_TRUE(IniText::Lookup(text.data(), text.size() - 1, "VEK", "Minutes", value));
  EXPECT_EQ("5", std::string(value));
  EXPECT_FALSE(IniText::Lookup(nullptr, 0, "VEK", "Minutes", value));
}

struct IntCase {
  const char* name;
  const char* value;
  int expected;
};

class ReadInt : public ::testing::TestWithParam<IntCase> {};

TEST_P(ReadInt, ConvertsTheValue) {
  const IntCase& c = GetParam();
  const std::string text = std::string("[VEK]\r\nSilent=") + c.value + "\r\n";
  EXPECT_EQ(c.expected, IniText::ReadInt(text.data(), text.size(), "VEK", "Silent", 99));
}

const IntCase kIntCases[] = {
    {"Plain", "7", 7},
    {"Negative", "-5", -5},
    {"PlusSign", "+8", 8},
    {"DigitsThenText", "12abc", 12},
    {"Letters", "abc", 0},
    {"SignAlone", "-", 0},
    {"TwoSigns", "--3", 0},
    {"Empty", "", 0},
    {"Quoted", "\"3\"", 3},
    {"BlanksInsideQuotes", "\"  4\"", 4},
    {"NoHex", "0x10", 0},
    {"LargestInt", "2147483647", 2147483647},
    {"SmallestInt", "-2147483648", -2147483647 - 1},
    {"HugeClamps", "99999999999999999999999", 2147483647},
    {"HugeNegativeClamps", "-99999999999999999999999", -2147483647 - 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReadInt, ::testing::ValuesIn(kIntCases),
                         [](const ::testing::TestParamInfo<IntCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ReadIntAbsent, GivesTheFallback) {
  const std::string text = "[VEK]\r\nMinutes=1\r\n[Latest]\r\nSilent=1\r\n";
  EXPECT_EQ(99, IniText::ReadInt(text.data(), text.size(), "VEK", "Silent", 99));
  EXPECT_EQ(-1, IniText::ReadInt(nullptr, 0, "VEK", "Silent", -1));
}

// The fallback as a read gives it: trailing spaces go (never the first
// byte), then one pair of quotes, as with the Windows functions.
TEST(FallbackValue, IsTrimmedAndUnquotedAsAValue) {
  const struct {
    const char* fallback;
    const char* expected;
  } cases[] = {
      {nullptr, ""},      {"", ""},         {"60", "60"},     {"ab  ", "ab"},
      {"  ab", "  ab"},   {"ab\t ", "ab\t"}, {"   ", " "},      {" ", " "},
      {"\"ab\"", "ab"},   {"'a b' ", "a b"}, {"\"ab", "\"ab"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, std::string(IniText::FallbackValue(c.fallback)))
        << (c.fallback != nullptr ? c.fallback : "null");
  }
}

struct ComposeCase {
  const char* name;
  std::string before;
  const char* section;
  const char* key;
  const char* value;
  Edit edit;
  std::string after;  // for Edit::Changed only
};

class Compose : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(Compose, BuildsTheNewText) {
  const ComposeCase& c = GetParam();
  IniText::Bytes text = BytesOf("left alone");
  ASSERT_EQ(c.edit, IniText::Compose(c.before.data(), c.before.size(), c.section, c.key,
                                     c.value, text));
  EXPECT_EQ(c.edit != Edit::Refused, IniText::WriteAccepted(c.section, c.key, c.value));
  if (c.edit != Edit::Changed) {
    EXPECT_EQ("left alone", Text(text));
    return;
  }
  EXPECT_EQ(c.after, Text(text));
  // The value is now where a lookup finds it: writing it again changes nothing.
  IniText::Bytes again;
  EXPECT_EQ(Edit::Unchanged,
            IniText::Compose(text.data(), text.size(), c.section, c.key, c.value, again));
}

const ComposeCase kComposeCases[] = {
    // Updates in place: the user's spelling, blanks and line ends elsewhere stay.
    {"UpdateKeepsSpellingAndBlanks", "; mine\n[VEK]\nminutes = 30\nColour=blue\n", "VEK", "Minutes",
     "45", Edit::Changed, "; mine\n[VEK]\nminutes = 45\r\nColour=blue\n"},
    {"UpdateBetweenCrLines", "[VEK]\rMinutes=5\rSilent=1\r", "VEK", "Minutes", "6", Edit::Changed,
     "[VEK]\rMinutes=6\r\nSilent=1\r"},
    {"UpdateOfTheLastLineWithoutBreak", "[VEK]\r\nMinutes=5", "VEK", "Minutes", "6",
     Edit::Changed, "[VEK]\r\nMinutes=6\r\n"},
    {"UpdateDropsTheQuotes", "[VEK]\r\nLogFile=\"a\"\r\n", "VEK", "LogFile", "b", Edit::Changed,
     "[VEK]\r\nLogFile=b\r\n"},
    {"UpdateToEmpty", "[VEK]\r\nLogFile=x\r\nSilent=1\r\n", "VEK", "LogFile", "", Edit::Changed,
     "[VEK]\r\nLogFile=\r\nSilent=1\r\n"},
    {"UpdateOfTheFirstDuplicate", "[VEK]\r\nSilent=1\r\nSilent=2\r\n", "VEK", "SILENT", "3",
     Edit::Changed, "[VEK]\r\nSilent=3\r\nSilent=2\r\n"},
    {"UpdateBehindAUtf8Mark", "\xEF\xBB\xBF[VEK]\r\nSilent=1\r\n", "VEK", "Silent", "0",
     Edit::Changed, "\xEF\xBB\xBF[VEK]\r\nSilent=0\r\n"},
    {"NewSectionRightAfterAMarkAlone", "\xEF\xBB\xBF", "VEK", "Silent", "0", Edit::Changed,
     "\xEF\xBB\xBF[VEK]\r\nSilent=0\r\n"},
    {"NewSectionBehindAMarkAndABlankLine", "\xEF\xBB\xBF\r\n", "VEK", "Silent", "0", Edit::Changed,
     "\xEF\xBB\xBF\r\n[VEK]\r\nSilent=0\r\n"},
    {"NewKeyBehindAMark", "\xEF\xBB\xBF[VEK]", "VEK", "Silent", "0", Edit::Changed,
     "\xEF\xBB\xBF[VEK]\r\nSilent=0\r\n"},
    {"UpdateKeepsOtherBytes", std::string("\0\xFF\r\n[VEK]\r\nSilent=1\r\n\0", 22), "VEK",
     "Silent", "0", Edit::Changed, std::string("\0\xFF\r\n[VEK]\r\nSilent=0\r\n\0", 22)},
    {"NamesAndValueTrimmed", "[VEK]\r\nSilent=1\r\n", " VEK ", "\tSilent", "  0 ", Edit::Changed,
     "[VEK]\r\nSilent=0\r\n"},

    // A new key goes after the section's last line that is not blank.
    {"NewKeyBeforeBlankLinesAndNextSection", "[VEK]\nminutes = 30\n\n[Latest]\nJob0=a\n", "VEK",
     "Silent", "0", Edit::Changed, "[VEK]\nminutes = 30\nSilent=0\r\n\n[Latest]\nJob0=a\n"},
    {"NewKeyRightAfterTheHeader", "[VEK]\r\n\r\n[Latest]\r\n", "VEK", "Silent", "0",
     Edit::Changed, "[VEK]\r\nSilent=0\r\n\r\n[Latest]\r\n"},
    {"NewKeyAfterLastLineWithoutBreak", "[VEK]\r\nMinutes=5", "VEK", "Silent", "0", Edit::Changed,
     "[VEK]\r\nMinutes=5\r\nSilent=0\r\n"},
    {"NewKeyAfterHeaderEndingTheText", "[Latest]\r\nJob0=a\r\n[VEK]", "VEK", "Silent", "0",
     Edit::Changed, "[Latest]\r\nJob0=a\r\n[VEK]\r\nSilent=0\r\n"},
    {"NewKeyAfterHeaderEndingTheTextWithCr", "[VEK]\r", "VEK", "Silent", "0", Edit::Changed,
     "[VEK]\rSilent=0\r\n"},
    {"NewKeyInTheSectionOfAnyCase", "[vek]\r\nMinutes=5\r\n", "VEK", "Silent", "0", Edit::Changed,
     "[vek]\r\nMinutes=5\r\nSilent=0\r\n"},
    // Its twin further down is invisible to a read, so the key is new.
    {"NewKeyInTheFirstOfTwoSections", "[VEK]\r\nA=1\r\n[X]\r\n[VEK]\r\nSilent=1\r\n", "VEK",
     "Silent", "1", Edit::Changed, "[VEK]\r\nA=1\r\nSilent=1\r\n[X]\r\n[VEK]\r\nSilent=1\r\n"},

    // A new section goes at the end, after one blank line.
    {"NewSectionInEmptyText", "", "VEK", "Silent", "0", Edit::Changed, "[VEK]\r\nSilent=0\r\n"},
    {"NewSectionAfterLastLineWithoutBreak", "[Other]\r\nkey=1", "VEK", "Silent", "0",
     Edit::Changed, "[Other]\r\nkey=1\r\n\r\n[VEK]\r\nSilent=0\r\n"},
    {"NewSectionAfterLf", "[Other]\nkey=1\n", "VEK", "Silent", "0", Edit::Changed,
     "[Other]\nkey=1\n\r\n[VEK]\r\nSilent=0\r\n"},
    {"NewSectionAfterABlankLine", "[Other]\r\nkey=1\r\n\r\n", "VEK", "Silent", "0",
     Edit::Changed, "[Other]\r\nkey=1\r\n\r\n[VEK]\r\nSilent=0\r\n"},
    {"NewSectionAfterABlankLfLine", "[Other]\nkey=1\n\n", "VEK", "Silent", "0", Edit::Changed,
     "[Other]\nkey=1\n\n[VEK]\r\nSilent=0\r\n"},
    {"NewSectionAfterOnlyALineBreak", "\r\n", "VEK", "Silent", "0", Edit::Changed,
     "\r\n[VEK]\r\nSilent=0\r\n"},
    {"NewSectionWithTrimmedNames", "", " VEK ", " Silent ", " 1 ", Edit::Changed,
     "[VEK]\r\nSilent=1\r\n"},

    // Nothing would change: the file is left as it is.
    {"SameValue", "; mine\n[VEK]\nSilent = 1\n", "VEK", "silent", "1", Edit::Unchanged, ""},
    {"SameValueWithBlanks", "[VEK]\r\nSilent=1\r\n", "VEK", "Silent", " 1\t", Edit::Unchanged, ""},
    {"SameEmptyValue", "[VEK]\r\nLogFile=\r\n", "VEK", "LogFile", "", Edit::Unchanged, ""},
    {"ValuesDifferingInCaseDiffer", "[VEK]\r\nLogFile=abc\r\n", "VEK", "LogFile", "ABC",
     Edit::Changed, "[VEK]\r\nLogFile=ABC\r\n"},

    // What would delete with the Windows functions, or name nothing.
    {"NullValue", "[VEK]\r\nSilent=1\r\n", "VEK", "Silent", nullptr, Edit::Refused, ""},
    {"NullKey", "[VEK]\r\nSilent=1\r\n", "VEK", nullptr, "1", Edit::Refused, ""},
    {"NullSection", "[VEK]\r\nSilent=1\r\n", nullptr, "Silent", "1", Edit::Refused, ""},
    {"BlankKey", "[VEK]\r\nSilent=1\r\n", "VEK", " \t", "1", Edit::Refused, ""},

    // A key on a line without '=' is updated where it stands.
    {"KeyWithoutEquals", "[VEK]\r\n  Silent  \r\nMinutes=5\r\n", "VEK", "Silent", "0",
     Edit::Changed, "[VEK]\r\n  Silent=0\r\nMinutes=5\r\n"},
    {"KeyWithoutEqualsBeforeOneWith", "[VEK]\r\nSilent\r\nSilent=1\r\n", "VEK", "Silent", "0",
     Edit::Changed, "[VEK]\r\nSilent=0\r\nSilent=1\r\n"},
    {"KeyWithoutEqualsEndingTheText", "[VEK]\r\nSilent", "VEK", "Silent", "0", Edit::Changed,
     "[VEK]\r\nSilent=0\r\n"},
    // A Ctrl-Z line is blank: a new key goes before it.
    {"NewKeyBeforeACtrlZ", "[VEK]\r\nB=2\r\n\x1A", "VEK", "C", "3", Edit::Changed,
     "[VEK]\r\nB=2\r\nC=3\r\n\x1A"},

    // The empty section name: the lines before the first header.
    {"EmptySectionInEmptyText", "", "", "Silent", "1", Edit::Changed, "Silent=1\r\n"},
    {"EmptySectionBeforeTheFirstHeader", "[VEK]\r\nB=2\r\n", " ", "A", "5", Edit::Changed,
     "A=5\r\n[VEK]\r\nB=2\r\n"},
    {"EmptySectionBehindAMark", "\xEF\xBB\xBF[VEK]\r\n", "", "A", "5", Edit::Changed,
     "\xEF\xBB\xBF" "A=5\r\n[VEK]\r\n"},
    {"EmptySectionAfterItsLastLine", "; c\r\n\r\n[VEK]\r\nB=2\r\n", "", "A", "5",
     Edit::Changed, "; c\r\nA=5\r\n\r\n[VEK]\r\nB=2\r\n"},
    {"EmptySectionUpdate", "A=1\r\n[VEK]\r\n", "", "a", "5", Edit::Changed,
     "A=5\r\n[VEK]\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Compose, ::testing::ValuesIn(kComposeCases),
                         [](const ::testing::TestParamInfo<ComposeCase>& info) {
                           return std::string(info.param.name);
                         });

// --- FileText: a file's bytes as the text the rules read, and back.

std::string Utf16Le(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

std::string Utf16Be(const std::u16string& text) {
  std::string bytes = "\xFE\xFF";
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit >> 8);
    bytes += static_cast<char>(unit & 0xFF);
  }
  return bytes;
}

struct FileTextCase {
  const char* name;
  std::string file;
  std::string text;       // what the rules read
  std::string rewritten;  // the file a write of that same text leaves
  bool unicode;           // holds characters rather than code-page bytes
};

class FileTextOf : public ::testing::TestWithParam<FileTextCase> {};

TEST_P(FileTextOf, ReadsAndWritesTheFilesEncoding) {
  const FileTextCase& c = GetParam();
  IniText::FileText text(c.file.data(), c.file.size());
  EXPECT_EQ(c.text, std::string(text.data(), text.size()));
  EXPECT_EQ(c.rewritten, Text(text.FileBytes(BytesOf(std::string(text.data(), text.size())))));
  EXPECT_EQ(c.unicode, text.Unicode());
}

const FileTextCase kFileTextCases[] = {
    {"Utf16Le", Utf16Le(u"[VEK]\r\nMinutes=5\r\n"), "\xEF\xBB\xBF[VEK]\r\nMinutes=5\r\n",
     Utf16Le(u"[VEK]\r\nMinutes=5\r\n"), true},
    {"Utf16Be", Utf16Be(u"[VEK]\r\nMinutes=5\r\n"), "\xEF\xBB\xBF[VEK]\r\nMinutes=5\r\n",
     Utf16Be(u"[VEK]\r\nMinutes=5\r\n"), true},
    {"MarkAlone", "\xFE\xFF", "\xEF\xBB\xBF", "\xFE\xFF", true},
    {"EveryWidthOfCharacter", Utf16Le(u"\u00e4\u20ac\U0001F600\uFFFF"),
     "\xEF\xBB\xBF\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBF",
     Utf16Le(u"\u00e4\u20ac\U0001F600\uFFFF"), true},
    {"NulUnitsAreNulBytes", Utf16Le(std::u16string(u"a\0b", 3)),
     std::string("\xEF\xBB\xBF" "a\0b", 6), Utf16Le(std::u16string(u"a\0b", 3)), true},
    // The halves DC80-DCFF alone carry bytes that are not UTF-8.
    {"LoneByteHalvesAreBytes", Utf16Be(u"a\xDC80\xDCFF"), "\xEF\xBB\xBF" "a\x80\xFF",
     Utf16Be(u"a\xDC80\xDCFF"), true},
    // Any other unpaired half: the bytes of its UTF-8 form, kept as such.
    {"LoneHighHalf", Utf16Le(u"a\xD800" u"b"), "\xEF\xBB\xBF" "a\xED\xA0\x80" "b",
     Utf16Le(u"a\xDCED\xDCA0\xDC80" u"b"), true},
    {"LoneLowHalf", Utf16Le(u"\xDC00"), "\xEF\xBB\xBF\xED\xB0\x80", Utf16Le(u"\xDCED\xDCB0\xDC80"),
     true},
    {"HighHalfAtTheEnd", Utf16Be(u"a\xDBFF"), "\xEF\xBB\xBF" "a\xED\xAF\xBF",
     Utf16Be(u"a\xDCED\xDCAF\xDCBF"), true},
    {"LoneLastByteLe", Utf16Le(u"ab") + "c", "\xEF\xBB\xBF" "abc", Utf16Le(u"abc"), true},
    {"LoneLastByteBe", Utf16Be(u"ab") + "\x01", "\xEF\xBB\xBF" "ab\xC4\x80", Utf16Be(u"ab\x0100"),
     true},
    {"SecondMarkIsText", Utf16Le(u"\uFEFF[VEK]"), "\xEF\xBB\xBF\xEF\xBB\xBF[VEK]",
     Utf16Le(u"\uFEFF[VEK]"), true},
    // Every other file is its bytes as they are; a UTF-8 mark says it holds
    // characters.
    {"Utf8Mark", "\xEF\xBB\xBF[VEK]\r\n\xE4", "\xEF\xBB\xBF[VEK]\r\n\xE4",
     "\xEF\xBB\xBF[VEK]\r\n\xE4", true},
    {"Utf16WithoutMark", std::string("[\0V\0", 4), std::string("[\0V\0", 4),
     std::string("[\0V\0", 4), false},
    {"OneByte", "\xFF", "\xFF", "\xFF", false},
    {"Empty", "", "", "", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, FileTextOf, ::testing::ValuesIn(kFileTextCases),
                         [](const ::testing::TestParamInfo<FileTextCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(FileTextOfBytes, IsTheFileWithoutACopy) {
  const std::string file = "[VEK]\r\nMinutes=5\r\n";
  IniText::FileText text(file.data(), file.size());
  EXPECT_EQ(file.data(), text.data());
  EXPECT_EQ(file.size(), text.size());
}

// Whatever bytes a value holds, a UTF-16 file gives them back: the seam's
// promise that a read returns what was written.
TEST(FileTextOfUtf16, AnyTextComesBackByteForByte) {
  std::string everyByte;
  for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
  const std::string texts[] = {
      everyByte,
      "\xC3",                                      // cut short at the end
      "\xF0\x9F\x98 x",                             // cut short inside
      "\xC0\xAF\xE0\x80\xAF",                       // overlong forms
      "\xF4\x90\x80\x80",                          // beyond U+10FFFF
      "\xED\xA0\x80\xED\xB0\x80",                  // a pair spelt as two halves
      "\xED\xA0\x80\xFF",                          // a half, then a byte that is no character
      "\xED\xB2\x80",                              // the UTF-8 form of a byte's half
  };
  for (const std::string& value : texts) {
    for (const std::string& file : {Utf16Le(u""), Utf16Be(u"")}) {
      IniText::FileText empty(file.data(), file.size());
      const std::string bytes = Text(empty.FileBytes(BytesOf("\xEF\xBB\xBF" + value)));
      IniText::FileText back(bytes.data(), bytes.size());
      EXPECT_EQ("\xEF\xBB\xBF" + value, std::string(back.data(), back.size()));
    }
  }
}

}  // namespace
