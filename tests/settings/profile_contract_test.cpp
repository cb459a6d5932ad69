// The profile seam's contract, one suite for every backend: our INI layer
// (the seam, profile.h) on every system, and in the Windows build also the
// system's own profile functions (under Wine), which are the reference our
// layer is held to. Where the two differ the case says what each gives; the
// table in linux/README.md says why.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "profile.h"
#include "test_support.h"
#include "utf8.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using test_support::BackdateFile;
using test_support::Exists;
using test_support::ModificationTime;
using test_support::ReadBytes;
using test_support::ScratchDir;
using test_support::WriteBytes;

// A backend: the three operations of the seam.
struct Backend {
  const char* name;
  bool windowsFunctions;  // the system's own, the reference
  int (*readString)(const char*, const char*, const char*, char*, int, const char*);
  int (*readInt)(const char*, const char*, int, const char*);
  bool (*writeString)(const char*, const char*, const char*, const char*);
};

#ifdef _WIN32
int SystemReadString(const char* section, const char* key, const char* fallback, char* buffer,
                     int size, const char* path) {
  if (size <= 0) return 0;
  return static_cast<int>(GetPrivateProfileStringA(section, key, fallback, buffer,
                                                   static_cast<DWORD>(size), path));
}

int SystemReadInt(const char* section, const char* key, int fallback, const char* path) {
  return static_cast<int>(GetPrivateProfileIntA(section, key, fallback, path));
}

bool SystemWriteString(const char* section, const char* key, const char* value,
                       const char* path) {
  return WritePrivateProfileStringA(section, key, value, path) != FALSE;
}
#endif

const Backend kBackends[] = {
    {"Ours", false, ProfileReadString, ProfileReadInt, ProfileWriteString},
#ifdef _WIN32
    {"WindowsFunctions", true, SystemReadString, SystemReadInt, SystemWriteString},
#endif
};

// A file as an editor saves it with a byte-order mark: UTF-8, or UTF-16 in
// either order. The text is given as UTF-16 units, so unpaired halves can be
// written too.
std::string Utf16(const std::u16string& text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

std::string Utf16Le(const std::u16string& text) { return Utf16(text, false); }
std::string Utf16Be(const std::u16string& text) { return Utf16(text, true); }

std::string MarkedUtf8(const std::u16string& text) {
  std::string bytes = "\xEF\xBB\xBF";
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    Utf8::Append(bytes, c);
  }
  return bytes;
}

const char16_t kMarkedText[] = u"[VEK]\r\nMinutes=5\r\nSilent=1\r\n[Latest]\r\nJob0=coding\r\n";

// What every test of the suite has: the backend, and a settings file path.
class ContractTest : public ::testing::Test {
 protected:
  virtual const Backend& backend() const = 0;
  bool WindowsFunctions() const { return backend().windowsFunctions; }

  std::string Read(const char* section, const char* key, const char* fallback,
                   const std::string& path, int size = 256) const {
    std::string buffer(static_cast<size_t>(size > 0 ? size : 1), '#');
    int n = backend().readString(section, key, fallback, &buffer[0], size, path.c_str());
    EXPECT_GE(n, 0);
    if (size <= 0) {
      EXPECT_EQ(0, n);
      EXPECT_EQ('#', buffer[0]) << "size 0 copies nothing, not even the terminator";
      return "";
    }
    EXPECT_EQ(static_cast<size_t>(n), buffer.find('\0')) << "returned length";
    return buffer.substr(0, static_cast<size_t>(n));
  }

  int ReadInt(const char* section, const char* key, int fallback, const std::string& path) const {
    return backend().readInt(section, key, fallback, path.c_str());
  }

  bool Write(const char* section, const char* key, const char* value,
             const std::string& path) const {
    return backend().writeString(section, key, value, path.c_str());
  }

  // Every test uses a file name of its own in a fresh folder, so no backend
  // can answer from what it saw of another test's file.
  ScratchDir folder_;
  std::string path_ = folder_.File("vek.ini");
};

// Tests over each backend.
class ProfileContract : public ContractTest, public ::testing::WithParamInterface<Backend> {
 protected:
  const Backend& backend() const override { return GetParam(); }
};

std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param.name;
}

// Tests over each backend and each case of a table.
template <typename Case>
class ContractCases : public ContractTest,
                      public ::testing::WithParamInterface<std::tuple<Backend, Case>> {
 protected:
  const Backend& backend() const override { return std::get<0>(this->GetParam()); }
  const Case& Param() const { return std::get<1>(this->GetParam()); }
};

template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<std::tuple<Backend, Case>>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

struct ReadCase {
  const char* name;
  std::string file;
  const char* section;
  const char* key;
  const char* fallback;
  int size;
  std::string expected;
  // What the Windows functions give where they differ from ours.
  std::optional<std::string> windowsFunctions = std::nullopt;
};

using ProfileReadString_ = ContractCases<ReadCase>;

TEST_P(ProfileReadString_, ReadsAsTheWindowsFunctions) {
  const ReadCase& c = Param();
  WriteBytes(path_, c.file);
  const std::string& expected =
      WindowsFunctions() && c.windowsFunctions ? *c.windowsFunctions : c.expected;
  EXPECT_EQ(expected, Read(c.section, c.key, c.fallback, path_, c.size));
}

const ReadCase kReadCases[] = {
    {"CrLfLines", "[VEK]\r\nSilent=1\r\nMinutes=5\r\n", "VEK", "Minutes", "x", 256, "5"},
    {"LfLines", "[VEK]\nSilent=1\nMinutes=5\n", "VEK", "Minutes", "x", 256, "5"},
    {"MixedLines", "[VEK]\nSilent=1\r\nMinutes=5\n", "VEK", "Minutes", "x", 256, "5"},
    {"LastLineWithoutBreak", "[VEK]\r\nMinutes=5", "VEK", "Minutes", "x", 256, "5"},
    {"NamesIgnoreCase", "[vek]\r\nMINUTES=5\r\n", "VEK", "minutes", "x", 256, "5"},
    {"BlanksAroundKeyAndValue", "[VEK]\r\n  Minutes \t=  45 \t\r\n", "VEK", "Minutes", "x", 256,
     "45"},
    {"BlanksAroundCallerNames", "[VEK]\r\nMinutes=45\r\n", " VEK ", " Minutes\t", "x", 256, "45"},
    {"HeaderIndented", "  [VEK]\r\nMinutes=45\r\n", "VEK", "Minutes", "x", 256, "45"},
    {"TextAfterHeader", "[VEK] ; options\r\nMinutes=45\r\n", "VEK", "Minutes", "x", 256, "45"},
    {"InnerBlanksKept", "[VEK]\r\nLogFile=C:\\My Logs\\a b.log\r\n", "VEK", "LogFile", "x", 256,
     "C:\\My Logs\\a b.log"},
    {"DoubleQuotesRemoved", "[VEK]\r\nLogFile=\" C:\\a b.log \"\r\n", "VEK", "LogFile", "x", 256,
     " C:\\a b.log "},
    {"SingleQuotesRemoved", "[VEK]\r\nLogFile='x'\r\n", "VEK", "LogFile", "x", 256, "x"},
    {"OnlyOnePairRemoved", "[VEK]\r\nLogFile=\"\"x\"\"\r\n", "VEK", "LogFile", "-", 256,
     "\"x\""},
    {"MismatchedQuotesKept", "[VEK]\r\nLogFile=\"x'\r\n", "VEK", "LogFile", "-", 256, "\"x'"},
    {"LoneQuoteKept", "[VEK]\r\nLogFile=\"\r\n", "VEK", "LogFile", "-", 256, "\""},
    {"QuotesInsideKept", "[VEK]\r\nLogFile=a\"b\"c\r\n", "VEK", "LogFile", "-", 256, "a\"b\"c"},
    {"EqualsInValue", "[VEK]\r\nLogFile=a=b\r\n", "VEK", "LogFile", "-", 256, "a=b"},
    {"FirstDuplicateWins", "[VEK]\r\nMinutes=1\r\nminutes=2\r\n", "VEK", "Minutes", "x", 256,
     "1"},
    {"EmptyValueIsNotTheFallback", "[VEK]\r\nSilent=\r\n", "VEK", "Silent", "x", 256, ""},
    {"BlankValueIsEmpty", "[VEK]\r\nSilent=   \r\n", "VEK", "Silent", "x", 256, ""},
    {"MissingKeyGivesFallback", "[VEK]\r\nSilent=1\r\n", "VEK", "Minutes", "60", 256, "60"},
    {"MissingSectionGivesFallback", "[Other]\r\nMinutes=5\r\n", "VEK", "Minutes", "60", 256,
     "60"},
    {"NullFallbackIsEmpty", "[VEK]\r\n", "VEK", "Minutes", nullptr, 256, ""},
    {"EmptyFileGivesFallback", "", "VEK", "Minutes", "60", 256, "60"},
    {"KeyOfAnotherSectionNotTaken", "[Latest]\r\nSilent=1\r\n[VEK]\r\nMinutes=5\r\n", "VEK",
     "Silent", "x", 256, "x"},
    {"KeyBeforeAnySectionNotTaken", "Silent=1\r\n[VEK]\r\nMinutes=5\r\n", "VEK", "Silent", "x",
     256, "x"},
    {"LineWithoutEqualsIsNoValue", "[VEK]\r\nSilent\r\n", "VEK", "Silent", "x", 256, "x"},
    {"CommentIsNotTheKey", "[VEK]\r\n;Silent=1\r\nSilent=0\r\n", "VEK", "Silent", "x", 256, "0"},
    {"BlankLinesInSection", "[VEK]\r\n\r\n\r\nMinutes=5\r\n\r\n", "VEK", "Minutes", "x", 256,
     "5"},
    {"SecondSectionOfSameName", "[VEK]\r\nSilent=1\r\n[Latest]\r\nJob0=a\r\n[VEK]\r\nMinutes=5\r\n",
     "VEK", "Minutes", "x", 256, "x"},
    {"Utf8MarkBeforeFirstHeader", "\xEF\xBB\xBF[VEK]\r\nMinutes=5\r\n", "VEK", "Minutes", "x",
     256, "5"},
    {"NulEndsTheValue", std::string("[VEK]\r\nMinutes=3\0 4\r\n", 20), "VEK", "Minutes", "x", 256,
     "3"},
    {"CutToSizeLessOne", "[Latest]\r\nJob0=abcdefghij\r\n", "Latest", "Job0", "x", 5, "abcd"},
    {"FallbackCutToo", "", "Latest", "Job0", "abcdefghij", 5, "abcd"},
    {"SizeOneGivesEmpty", "[Latest]\r\nJob0=abc\r\n", "Latest", "Job0", "x", 1, ""},
    {"ExactFit", "[Latest]\r\nJob0=abcd\r\n", "Latest", "Job0", "x", 5, "abcd"},
    {"SizeZeroCopiesNothing", "[VEK]\r\nSilent=1\r\n", "VEK", "Silent", "x", 0, ""},
    {"CrLines", "[VEK]\rSilent=1\rMinutes=5\r", "VEK", "Minutes", "x", 256, "5"},
    {"BlanksInsideBrackets", "[ VEK ]\r\nMinutes=5\r\n", "VEK", "Minutes", "x", 256, "5"},
    // A file nobody meant to write: the program must read defaults and go on.
    {"OnlyNulBytes", std::string(100000, '\0'), "VEK", "Minutes", "60", 256, "60"},

    // Files an editor saved with a byte-order mark.
    {"Utf8MarkKeyInALaterSection", MarkedUtf8(kMarkedText), "Latest", "Job0", "x", 256, "coding"},
    {"Utf16LeKeyInTheFirstSection", Utf16Le(kMarkedText), "VEK", "Minutes", "x", 256, "5"},
    {"Utf16LeKeyInALaterSection", Utf16Le(kMarkedText), "Latest", "Job0", "x", 256, "coding"},
    {"Utf16BeKeyInTheFirstSection", Utf16Be(kMarkedText), "VEK", "Minutes", "x", 256, "5"},
    {"Utf16BeKeyInALaterSection", Utf16Be(kMarkedText), "Latest", "Job0", "x", 256, "coding"},
    {"Utf16LeMissingKeyGivesFallback", Utf16Le(kMarkedText), "Latest", "Job1", "60", 256, "60"},
    {"Utf16LeHandEdited",
     Utf16Le(u"; mine\n  [ vek ] ; options\n\n minutes =  \" 45\" \nColour=blue"), "VEK", "Minutes",
     "x", 256, " 45"},
    {"Utf16BeCrLines", Utf16Be(u"[VEK]\rSilent=1\rMinutes=5\r"), "VEK", "Minutes", "x", 256, "5"},
    {"Utf16LeCutToSizeLessOne", Utf16Le(u"[Latest]\r\nJob0=abcdefghij\r\n"), "Latest", "Job0",
     "x", 5, "abcd"},
    {"Utf16LeNulEndsTheValue", Utf16Le(std::u16string(u"[VEK]\r\nMinutes=3\0 4\r\n", 20)), "VEK",
     "Minutes", "x", 256, "3"},
    // A copy cut short by one byte still reads its last character.
    {"Utf16LeLoneLastByte", Utf16Le(u"[Latest]\r\nJob0=codin") + "g", "Latest", "Job0", "x", 256,
     "coding"},
    {"Utf16MarkAloneGivesFallback", "\xFF\xFE", "VEK", "Minutes", "60", 256, "60"},
    // Only the file's first two bytes tell; a mark inside is line text.
    {"Utf16SecondMarkHidesTheHeader", Utf16Le(u"\uFEFF[VEK]\r\nMinutes=5\r\n"), "VEK", "Minutes",
     "60", 256, "60"},
    {"Utf8SecondMarkHidesTheHeader", "\xEF\xBB\xBF\xEF\xBB\xBF[VEK]\r\nMinutes=5\r\n", "VEK",
     "Minutes", "60", 256, "60"},
    {"Utf16WithoutMarkIsNotText", Utf16Le(kMarkedText).substr(2), "VEK", "Minutes", "60", 256,
     "60"},

    // Hand-edited forms.
    {"FallbackLosesTrailingSpaces", "", "VEK", "Minutes", "60  ", 256, "60"},
    {"FallbackKeepsOtherBlanks", "", "VEK", "Minutes", "  60\t ", 256, "  60\t"},
    {"FallbackOfSpacesKeepsOne", "", "VEK", "Minutes", "   ", 256, " "},
    {"FallbackTrimmedBeforeTheCut", "", "VEK", "Minutes", "abc   ", 3, "ab"},
    {"FallbackLosesItsQuotes", "", "VEK", "Minutes", "\"6 0\"", 256, "6 0"},
    {"EmptySectionNameIsTheTopOfTheFile", "; c\r\nA=1\r\n[VEK]\r\nB=2\r\n", "", "A", "x",
     256, "1"},
    {"BlankSectionNameIsEmpty", "A=1\r\n[VEK]\r\nB=2\r\n", "  ", "A", "x", 256, "1"},
    {"EmptySectionNameEndsAtTheFirstHeader", "A=1\r\n[VEK]\r\nB=2\r\n", "", "B", "x", 256,
     "x"},
    {"EmptyHeaderNeverCounts", "[]\r\nA=2\r\n", "", "A", "x", 256, "x"},
    {"EmptyHeaderAfterTheTop", "A=1\r\n[ ]\r\nA=2\r\nB=3\r\n", "", "B", "x", 256, "x"},
    {"HeaderWithoutCloseIsNoHeader", "[VEK\r\nMinutes=5\r\n", "VEK", "Minutes", "x", 256, "x"},
    {"HeaderWithoutCloseIsALine", "[VEK]\r\n[Other\r\nMinutes=5\r\n", "VEK", "Minutes", "x",
     256, "5"},
    {"HeaderWithoutCloseIsAKey", "[VEK]\r\n[Other=5\r\n", "VEK", "[Other", "x", 256, "5"},
    {"HeaderRunsToTheLastBracket", "[VEK]]\r\nMinutes=5\r\n", "VEK]", "Minutes", "x", 256, "5"},
    {"HeaderOpenedTwice", "[[VEK]\r\nMinutes=5\r\n", "[VEK", "Minutes", "x", 256, "5"},
    {"HeaderBackwards", "]VEK[\r\nMinutes=5\r\n", "VEK", "Minutes", "x", 256, "x"},
    {"NulEndsTheHeaderName", std::string("[V\0EK]\r\nMinutes=5\r\n", 18), "V", "Minutes", "x",
     256, "5"},
    {"CtrlZBeforeTheHeader", "\x1A[VEK]\r\nMinutes=5\r\n", "VEK", "Minutes", "x", 256, "5"},
    {"CtrlZInsideTheBrackets", "[\x1AVEK\x1A]\r\nMinutes=5\r\n", "VEK", "Minutes", "x", 256,
     "5"},
    {"CtrlZAroundTheKey", "[VEK]\r\n\x1AMinutes\x1A=5\r\n", "VEK", "Minutes", "x", 256, "5"},
    {"CtrlZAfterTheValue", "[VEK]\r\nMinutes=5\x1A\r\n", "VEK", "Minutes", "x", 256, "5"},
    {"CtrlZInsideTheValueKept", "[VEK]\r\nMinutes=5\x1A" "6\r\n", "VEK", "Minutes", "x", 256,
     "5\x1A" "6"},
    {"CtrlZLineIsBlank", "[VEK]\r\n\x1A\r\nMinutes=5\r\n", "VEK", "Minutes", "x", 256, "5"},
    {"KeyWithoutEqualsHidesALaterOne", "[VEK]\r\n Silent \r\nSilent=1\r\n", "VEK", "Silent",
     "x", 256, "x"},
    {"QuotedValueCut", "[VEK]\r\nLogFile=\"abcdef\"\r\n", "VEK", "LogFile", "x", 6, "abcde"},
    {"QuotedValueRoomForTheQuote", "[VEK]\r\nLogFile=\"abcdef\"\r\n", "VEK", "LogFile", "x", 8,
     "abcdef"},
    // The Windows functions drop the last byte of a quoted value that just
    // fits.
    {"QuotedValueJustFits", "[VEK]\r\nLogFile=\"abcdef\"\r\n", "VEK", "LogFile", "x", 7,
     "abcdef", "abcde"},
    {"QuotedFallbackJustFits", "", "VEK", "LogFile", "'abcdef'", 7, "abcdef", "abcde"},
#ifdef _WIN32
    // The Windows functions give the ANSI code page (1252 under Wine) and '?'
    // for what it lacks; a byte that is not UTF-8 has no character.
    {"Utf16LeLettersOutsideAscii", Utf16Le(u"[Latest]\r\nJob0=K\u00e4se \u20ac5\r\n"), "Latest",
     "Job0", "x", 256, "K\xE4se \x80" "5"},
    {"Utf16BeOutsideTheCodePage", Utf16Be(u"[Latest]\r\nJob0=\u263a \U0001F600 \xD800.\r\n"),
     "Latest", "Job0", "x", 256, "? ?? ?."},
    {"Utf8MarkLettersOutsideAscii", MarkedUtf8(u"[Latest]\r\nJob0=K\u00e4se \u20ac5\r\n"),
     "Latest", "Job0", "x", 256, "K\xE4se \x80" "5"},
    {"Utf8MarkByteNotUtf8", "\xEF\xBB\xBF[Latest]\r\nJob0=a\xE4" "b\r\n", "Latest", "Job0", "x",
     256, "a?b"},
#else
    // Ours gives UTF-8, the Linux program's text, so no character is lost;
    // an unpaired half gives the bytes of its UTF-8 form.
    {"Utf16LeLettersOutsideAscii", Utf16Le(u"[Latest]\r\nJob0=K\u00e4se \u20ac5\r\n"), "Latest",
     "Job0", "x", 256, "K\xC3\xA4se \xE2\x82\xAC" "5"},
    {"Utf16BeOutsideTheCodePage", Utf16Be(u"[Latest]\r\nJob0=\u263a \U0001F600 \xD800.\r\n"),
     "Latest", "Job0", "x", 256, "\xE2\x98\xBA \xF0\x9F\x98\x80 \xED\xA0\x80."},
    {"Utf8MarkLettersOutsideAscii", MarkedUtf8(u"[Latest]\r\nJob0=K\u00e4se \u20ac5\r\n"),
     "Latest", "Job0", "x", 256, "K\xC3\xA4se \xE2\x82\xAC" "5"},
    {"Utf8MarkByteNotUtf8", "\xEF\xBB\xBF[Latest]\r\nJob0=a\xE4" "b\r\n", "Latest", "Job0", "x",
     256, "a\xE4" "b"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileReadString_,
                         ::testing::Combine(::testing::ValuesIn(kBackends),
                                            ::testing::ValuesIn(kReadCases)),
                         CaseName<ReadCase>);

TEST_P(ProfileContract, MissingFileReadsAsDefaults) {
  EXPECT_EQ("60", Read("VEK", "Minutes", "60", path_));
  EXPECT_EQ("", Read("VEK", "Minutes", nullptr, path_));
  EXPECT_EQ(7, ReadInt("VEK", "Silent", 7, path_));
  EXPECT_FALSE(Exists(path_)) << "a read never creates the file";
}

struct IntCase {
  const char* name;
  std::string file;
  int fallback;
  int expected;
  std::optional<int> windowsFunctions = std::nullopt;  // where they differ from ours
};

using ProfileReadInt_ = ContractCases<IntCase>;

TEST_P(ProfileReadInt_, ConvertsTheValue) {
  const IntCase& c = Param();
  WriteBytes(path_, c.file);
  const int expected =
      WindowsFunctions() && c.windowsFunctions ? *c.windowsFunctions : c.expected;
  EXPECT_EQ(expected, ReadInt("VEK", "Silent", c.fallback, path_));
}

const IntCase kIntCases[] = {
    {"Plain", "[VEK]\r\nSilent=7\r\n", 99, 7},
    {"Negative", "[VEK]\r\nSilent=-5\r\n", 99, -5},
    {"PlusSign", "[VEK]\r\nSilent=+8\r\n", 99, 8},
    {"DigitsThenText", "[VEK]\r\nSilent=12abc\r\n", 99, 12},
    {"Letters", "[VEK]\r\nSilent=abc\r\n", 99, 0},
    {"Quoted", "[VEK]\r\nSilent=\"3\"\r\n", 99, 3},
    {"QuotedBlanksFirst", "[VEK]\r\nSilent=\"  4\"\r\n", 99, 4},
    {"Absent", "[VEK]\r\nMinutes=1\r\n", 99, 99},
    {"AbsentSection", "[Latest]\r\nSilent=1\r\n", 0, 0},
    {"OnlyNulBytes", std::string(100000, '\0'), 7, 7},
    {"Utf8Mark", MarkedUtf8(u"[VEK]\r\nSilent=8\r\n"), 99, 8},
    {"Utf16Le", Utf16Le(u"[VEK]\r\nSilent=7\r\n"), 99, 7},
    {"Utf16BeLaterSection", Utf16Be(u"[Latest]\r\nJob0=a\r\n[VEK]\r\nSilent=-5\r\n"), 99, -5},
    {"CtrlZAfterTheDigits", "[VEK]\r\nSilent=\x1A" "5\x1A\r\n", 99, 5},
    {"KeyWithoutEquals", "[VEK]\r\nSilent\r\nSilent=1\r\n", 99, 99},
    // Wine cannot tell an empty value from an absent key here and gives the
    // default; the program only ever passes 0, where both agree.
    {"EmptyValue", "[VEK]\r\nSilent=\r\n", 99, 0, 99},
    // The Windows function wraps past the int range; ours clamps.
    {"HugeClamps", "[VEK]\r\nSilent=4294967297\r\n", 0, 2147483647, 1},
    {"HugeNegativeClamps", "[VEK]\r\nSilent=-99999999999\r\n", 0, -2147483647 - 1, -1215752191},
    // Ours reads decimal only; the Windows function takes "0x" as hex.
    {"Hex", "[VEK]\r\nSilent=0x1\r\n", 99, 0, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileReadInt_,
                         ::testing::Combine(::testing::ValuesIn(kBackends),
                                            ::testing::ValuesIn(kIntCases)),
                         CaseName<IntCase>);

INSTANTIATE_TEST_SUITE_P(Backends, ProfileContract, ::testing::ValuesIn(kBackends), BackendName);

TEST_P(ProfileContract, WriteCreatesFileSectionAndKey) {
  ASSERT_TRUE(Write("VEK", "Silent", "0", path_));
  EXPECT_EQ("0", Read("VEK", "Silent", "x", path_));
  EXPECT_EQ("[VEK]\r\nSilent=0\r\n", ReadBytes(path_));
}

TEST_P(ProfileContract, WritesReadBackAcrossSections) {
  ASSERT_TRUE(Write("VEK", "Silent", "0", path_));
  ASSERT_TRUE(Write("VEK", "Minutes", "60", path_));
  ASSERT_TRUE(Write("Latest", "Job0", "coding", path_));
  ASSERT_TRUE(Write("VEK", "LogFile", "C:\\Tools\\VEK.LOG", path_));
  ASSERT_TRUE(Write("Latest", "Job1", "reading mail", path_));
  ASSERT_TRUE(Write("VEK", "Minutes", "45", path_));
  EXPECT_EQ("0", Read("VEK", "Silent", "x", path_));
  EXPECT_EQ("45", Read("VEK", "Minutes", "x", path_));
  EXPECT_EQ("C:\\Tools\\VEK.LOG", Read("VEK", "LogFile", "x", path_));
  EXPECT_EQ("coding", Read("Latest", "Job0", "x", path_));
  EXPECT_EQ("reading mail", Read("Latest", "Job1", "x", path_));
  EXPECT_EQ(45, ReadInt("VEK", "Minutes", 0, path_));
}

TEST_P(ProfileContract, EmptyValueKeepsTheKey) {
  ASSERT_TRUE(Write("VEK", "LogFile", "C:\\a.log", path_));
  ASSERT_TRUE(Write("VEK", "LogFile", "", path_));
  EXPECT_EQ("", Read("VEK", "LogFile", "fallback", path_));
}

TEST_P(ProfileContract, BlanksAroundWrittenValueDoNotSurviveARead) {
  ASSERT_TRUE(Write("VEK", "Minutes", "  30  ", path_));
  EXPECT_EQ("30", Read("VEK", "Minutes", "x", path_));
}

// A hand-edited file: comments, blank lines, unknown keys, LF line ends and
// the user's own spelling of the key.
const char kHandEdited[] =
    "; my settings\n"
    "[VEK]\n"
    "minutes = 30\n"
    "Colour=blue\n"
    "\n"
    "[Latest]\n"
    "Job0=coding\n";

TEST_P(ProfileContract, UpdateKeepsKeySpellingAndOtherLines) {
  WriteBytes(path_, kHandEdited);
  ASSERT_TRUE(Write("VEK", "Minutes", "45", path_));
  EXPECT_EQ("45", Read("VEK", "Minutes", "x", path_));
  EXPECT_EQ("blue", Read("VEK", "Colour", "x", path_));
  EXPECT_EQ("coding", Read("Latest", "Job0", "x", path_));
  std::string bytes = ReadBytes(path_);
  EXPECT_NE(std::string::npos, bytes.find("; my settings")) << bytes;
  EXPECT_NE(std::string::npos, bytes.find("minutes")) << bytes;
  // Wine rewrites the whole file from what it parsed: blank lines go, every
  // line gets CR LF and "minutes = 30" becomes "minutes=45" (the comment and
  // the spelling stay). Ours touches only the line that changed.
  if (!WindowsFunctions()) {
    EXPECT_EQ(
      "; my settings\n"
      "[VEK]\n"
      "minutes = 45\r\n"
      "Colour=blue\n"
      "\n"
      "[Latest]\n"
      "Job0=coding\n",
      bytes);
  }
}

TEST_P(ProfileContract, NewKeyGoesAtTheEndOfItsSection) {
  WriteBytes(path_, kHandEdited);
  ASSERT_TRUE(Write("VEK", "Silent", "0", path_));
  ASSERT_TRUE(Write("Latest", "Job1", "mail", path_));
  EXPECT_EQ("0", Read("VEK", "Silent", "x", path_));
  EXPECT_EQ("30", Read("VEK", "Minutes", "x", path_));
  EXPECT_EQ("mail", Read("Latest", "Job1", "x", path_));
  std::string bytes = ReadBytes(path_);
  EXPECT_LT(bytes.find("Colour"), bytes.find("Silent")) << bytes;
  EXPECT_LT(bytes.find("Silent"), bytes.find("[Latest]")) << bytes;
  EXPECT_LT(bytes.find("Job0"), bytes.find("Job1")) << bytes;
  // Wine again rewrites every line, and drops the blank line before
  // "[Latest]"; the order of keys and sections is the same.
  if (!WindowsFunctions()) {
    EXPECT_EQ(
      "; my settings\n"
      "[VEK]\n"
      "minutes = 30\n"
      "Colour=blue\n"
      "Silent=0\r\n"
      "\n"
      "[Latest]\n"
      "Job0=coding\n"
      "Job1=mail\r\n",
      bytes);
  }
}

TEST_P(ProfileContract, NewSectionGoesAtTheEndOfTheFile) {
  WriteBytes(path_, "[Other]\r\nkey=1");  // last line without a line break
  ASSERT_TRUE(Write("VEK", "Silent", "0", path_));
  EXPECT_EQ("1", Read("Other", "key", "x", path_));
  EXPECT_EQ("0", Read("VEK", "Silent", "x", path_));
  std::string bytes = ReadBytes(path_);
  EXPECT_LT(bytes.find("key=1"), bytes.find("[VEK]")) << bytes;
  // Wine puts no blank line between sections; ours keeps one, as people do.
  if (WindowsFunctions()) {
    EXPECT_EQ("[Other]\r\nkey=1\r\n[VEK]\r\nSilent=0\r\n", bytes);
  } else {
    EXPECT_EQ("[Other]\r\nkey=1\r\n\r\n[VEK]\r\nSilent=0\r\n", bytes);
  }
}

TEST_P(ProfileContract, NewKeyAfterAHeaderWithoutLineBreak) {
  WriteBytes(path_, "[Latest]\r\nJob0=a\r\n[VEK]");
  ASSERT_TRUE(Write("VEK", "Silent", "0", path_));
  EXPECT_EQ("0", Read("VEK", "Silent", "x", path_));
  EXPECT_EQ("a", Read("Latest", "Job0", "x", path_));
  EXPECT_EQ("[Latest]\r\nJob0=a\r\n[VEK]\r\nSilent=0\r\n", ReadBytes(path_));
}

// --- Writes into hand-edited forms: both backends read the same after.

struct EditCase {
  const char* name;
  std::string before;
  const char* section;
  const char* key;
  const char* value;
  std::string after;  // what ours leaves
  std::optional<std::string> windowsFunctions = std::nullopt;  // where they leave other bytes
};

using HandEditedFile = ContractCases<EditCase>;

TEST_P(HandEditedFile, WriteReadsBackAndKeepsTheRest) {
  const EditCase& c = Param();
  WriteBytes(path_, c.before);
  ASSERT_TRUE(Write(c.section, c.key, c.value, path_));
  EXPECT_EQ(c.value, Read(c.section, c.key, "x", path_));
  const std::string& expected =
      WindowsFunctions() && c.windowsFunctions ? *c.windowsFunctions : c.after;
  EXPECT_EQ(expected, ReadBytes(path_));
}

const EditCase kEditCases[] = {
    // A line without '=' is the key: it gets the value.
    {"KeyWithoutEquals", "[VEK]\r\nSilent\r\nMinutes=5\r\n", "VEK", "Silent", "0",
     "[VEK]\r\nSilent=0\r\nMinutes=5\r\n"},
    {"KeyWithoutEqualsBeforeOneWith", "[VEK]\r\nSilent\r\nSilent=1\r\n", "VEK", "Silent", "0",
     "[VEK]\r\nSilent=0\r\nSilent=1\r\n"},
    {"KeyWithoutEqualsEndingTheFile", "[VEK]\r\nSilent", "VEK", "Silent", "0",
     "[VEK]\r\nSilent=0\r\n"},
    {"KeyWithoutEqualsInBlanks", "[VEK]\r\n  Silent  \r\nMinutes=5\r\n", "VEK", "Silent", "0",
     "[VEK]\r\n  Silent=0\r\nMinutes=5\r\n", "[VEK]\r\nSilent=0\r\nMinutes=5\r\n"},
    // The empty section name: the lines before the first header.
    {"EmptySectionName", "[VEK]\r\nB=2\r\n", "", "A", "5", "A=5\r\n[VEK]\r\nB=2\r\n"},
    {"EmptySectionNameInAnEmptyFile", "", "", "A", "5", "A=5\r\n"},
    {"EmptySectionNameUpdate", "A=1\r\n[VEK]\r\nB=2\r\n", "", "A", "5",
     "A=5\r\n[VEK]\r\nB=2\r\n"},
    {"EmptySectionNameBehindAMark", "\xEF\xBB\xBF[VEK]\r\nB=2\r\n", "", "A", "5",
     "\xEF\xBB\xBF" "A=5\r\n[VEK]\r\nB=2\r\n"},
    {"EmptySectionNameAfterAComment", "; c\r\n\r\n[VEK]\r\nB=2\r\n", "", "A", "5",
     "; c\r\nA=5\r\n\r\n[VEK]\r\nB=2\r\n", "; c\r\nA=5\r\n[VEK]\r\nB=2\r\n"},
    {"KeysBeforeTheFirstHeaderStay", "A=1\r\n[VEK]\r\nB=2\r\n", "VEK", "C", "5",
     "A=1\r\n[VEK]\r\nB=2\r\nC=5\r\n"},
    // A header without ']' is a line of the section before it.
    {"HeaderWithoutClose", "[VEK\r\nA=1\r\n", "VEK", "A", "5",
     "[VEK\r\nA=1\r\n\r\n[VEK]\r\nA=5\r\n", "[VEK\r\nA=1\r\n[VEK]\r\nA=5\r\n"},
    {"HeaderWithoutCloseInTheSection", "[VEK]\r\n[Other\r\nA=1\r\n", "VEK", "A", "5",
     "[VEK]\r\n[Other\r\nA=5\r\n"},
    // A Ctrl-Z line is blank: a new key goes before it (Wine drops it).
    {"CtrlZAtTheEnd", "[VEK]\r\nB=2\r\n\x1A", "VEK", "C", "3", "[VEK]\r\nB=2\r\nC=3\r\n\x1A",
     "[VEK]\r\nB=2\r\nC=3\r\n"},
    {"CtrlZAfterTheSameValue", "[VEK]\r\nA=1\x1A\r\nB=2\r\n", "VEK", "A", "1",
     "[VEK]\r\nA=1\x1A\r\nB=2\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, HandEditedFile,
                         ::testing::Combine(::testing::ValuesIn(kBackends),
                                            ::testing::ValuesIn(kEditCases)),
                         CaseName<EditCase>);

// --- Writes to a file with a byte-order mark: the file keeps its encoding.

struct MarkCase {
  const char* name;
  std::string (*encode)(const std::u16string&);
};

class MarkedFile : public ContractCases<MarkCase> {
 protected:
  std::string Encoded(const std::u16string& text) const { return Param().encode(text); }
};

TEST_P(MarkedFile, WritesKeepTheEncodingAndTheMark) {
  WriteBytes(path_, Encoded(kMarkedText));
  ASSERT_TRUE(Write("VEK", "Minutes", "45", path_));
  ASSERT_TRUE(Write("Latest", "Job1", "mail", path_));
  ASSERT_TRUE(Write("Pending", "Record0", "Q1766394000", path_));
  EXPECT_EQ("45", Read("VEK", "Minutes", "x", path_));
  EXPECT_EQ(1, ReadInt("VEK", "Silent", 0, path_));
  EXPECT_EQ("coding", Read("Latest", "Job0", "x", path_));
  EXPECT_EQ("mail", Read("Latest", "Job1", "x", path_));
  EXPECT_EQ("Q1766394000", Read("Pending", "Record0", "x", path_));
  // Wine puts no blank line between sections.
  const std::u16string gap = WindowsFunctions() ? u"" : u"\r\n";
  EXPECT_EQ(Encoded(u"[VEK]\r\nMinutes=45\r\nSilent=1\r\n[Latest]\r\nJob0=coding\r\nJob1=mail\r\n" +
                    gap + u"[Pending]\r\nRecord0=Q1766394000\r\n"),
            ReadBytes(path_));
}

TEST_P(MarkedFile, FileOfOnlyTheMarkGetsItsFirstSection) {
  WriteBytes(path_, Encoded(u""));
  ASSERT_TRUE(Write("VEK", "Silent", "0", path_));
  EXPECT_EQ("0", Read("VEK", "Silent", "x", path_));
  EXPECT_EQ(Encoded(u"[VEK]\r\nSilent=0\r\n"), ReadBytes(path_));
}

TEST_P(MarkedFile, UnchangedValueLeavesItUntouched) {
  const std::string original = Encoded(u"; mine\n[VEK]\nSilent = 1\n");
  WriteBytes(path_, original);
  BackdateFile(path_);
  const long long before = ModificationTime(path_);
  ASSERT_TRUE(Write("VEK", "Silent", "1", path_));
  EXPECT_EQ(before, ModificationTime(path_));
  EXPECT_EQ(original, ReadBytes(path_));
}

TEST_P(MarkedFile, UpdateKeepsOtherLines) {
  // kHandEdited, as UTF-16 units.
  WriteBytes(path_, Encoded(u"; my settings\n[VEK]\nminutes = 30\nColour=blue\n\n"
                            u"[Latest]\nJob0=coding\n"));
  ASSERT_TRUE(Write("VEK", "Minutes", "45", path_));
  EXPECT_EQ("45", Read("VEK", "Minutes", "x", path_));
  EXPECT_EQ("blue", Read("VEK", "Colour", "x", path_));
  EXPECT_EQ("coding", Read("Latest", "Job0", "x", path_));
  if (WindowsFunctions()) {
    // Wine rewrites every line, as in a file without a mark.
    EXPECT_EQ(Encoded(u"; my settings\r\n[VEK]\r\nminutes=45\r\nColour=blue\r\n"
                      u"[Latest]\r\nJob0=coding\r\n"),
              ReadBytes(path_));
  } else {
    EXPECT_EQ(Encoded(u"; my settings\n[VEK]\nminutes = 45\r\nColour=blue\n\n"
                      u"[Latest]\nJob0=coding\n"),
              ReadBytes(path_));
  }
}

// Each program writes its own text: the ANSI code page on Windows, UTF-8
// here. Either way the file holds the characters, and characters of other
// lines (a pair of halves, one beyond the code page) stay.
TEST_P(MarkedFile, TextBeyondAsciiIsStoredAsCharacters) {
#ifdef _WIN32
  const char* resume = "r\xE9sum\xE9";
#else
  const char* resume = "r\xC3\xA9sum\xC3\xA9";
#endif
  WriteBytes(path_, Encoded(u"[Latest]\r\nJob0=a\U0001F600b\u263a\r\n[VEK]\r\nMinutes=5\r\n"));
  ASSERT_TRUE(Write("Latest", "Job1", resume, path_));
  ASSERT_TRUE(Write("VEK", "Minutes", "45", path_));
  EXPECT_EQ(resume, Read("Latest", "Job1", "x", path_));
  EXPECT_EQ(Encoded(u"[Latest]\r\nJob0=a\U0001F600b\u263a\r\nJob1=r\u00e9sum\u00e9\r\n[VEK]\r\n"
                    u"Minutes=45\r\n"),
            ReadBytes(path_));
}

const MarkCase kMarks[] = {
    {"Utf8", MarkedUtf8},
    {"Utf16Le", Utf16Le},
    {"Utf16Be", Utf16Be},
};

INSTANTIATE_TEST_SUITE_P(Marks, MarkedFile,
                         ::testing::Combine(::testing::ValuesIn(kBackends),
                                            ::testing::ValuesIn(kMarks)),
                         CaseName<MarkCase>);

// Bytes that are not UTF-8: on Windows the value is ANSI and the file holds
// its code-page characters; the Linux program has no character for them and
// keeps the bytes, as lone halves DC80-DCFF in UTF-16. Either way a read
// returns the value as written.
TEST_P(ProfileContract, BytesNotUtf8WrittenToAUtf16File) {
  WriteBytes(path_, Utf16Le(u"[VEK]\r\nMinutes=5\r\n"));
  ASSERT_TRUE(Write("Latest", "Job0", "\x80\x81\x9D\xFF", path_));
  EXPECT_EQ("\x80\x81\x9D\xFF", Read("Latest", "Job0", "x", path_));
  EXPECT_EQ("5", Read("VEK", "Minutes", "x", path_));
  const std::u16string gap = WindowsFunctions() ? u"" : u"\r\n";
#ifdef _WIN32
  EXPECT_EQ(Utf16Le(u"[VEK]\r\nMinutes=5\r\n" + gap +
                    u"[Latest]\r\nJob0=\u20ac\u0081\u009d\u00ff\r\n"),
            ReadBytes(path_));
#else
  EXPECT_EQ(Utf16Le(u"[VEK]\r\nMinutes=5\r\n" + gap +
                    u"[Latest]\r\nJob0=\xDC80\xDC81\xDC9D\xDCFF\r\n"),
            ReadBytes(path_));
#endif
}

TEST_P(ProfileContract, BytesNotUtf8WrittenToAUtf8MarkedFile) {
  WriteBytes(path_, MarkedUtf8(u"[VEK]\r\nMinutes=5\r\n"));
  ASSERT_TRUE(Write("VEK", "LogFile", "\x80\x81\x9D\xFF", path_));
  EXPECT_EQ("\x80\x81\x9D\xFF", Read("VEK", "LogFile", "x", path_));
#ifdef _WIN32
  EXPECT_EQ(MarkedUtf8(u"[VEK]\r\nMinutes=5\r\nLogFile=\u20ac\u0081\u009d\u00ff\r\n"),
            ReadBytes(path_));
#else
  EXPECT_EQ("\xEF\xBB\xBF[VEK]\r\nMinutes=5\r\nLogFile=\x80\x81\x9D\xFF\r\n", ReadBytes(path_));
#endif
}

// A half without its partner is no character, but a write elsewhere must not
// take it out of the line it is in.
TEST_P(ProfileContract, UnpairedHalfInAUtf16FileSurvivesAWrite) {
  WriteBytes(path_, Utf16Be(u"[Latest]\r\nJob0=a\xD800" u"b\r\n[VEK]\r\nMinutes=5\r\n"));
  ASSERT_TRUE(Write("VEK", "Minutes", "45", path_));
  EXPECT_EQ("45", Read("VEK", "Minutes", "x", path_));
#ifdef _WIN32
  EXPECT_EQ("a?b", Read("Latest", "Job0", "x", path_));  // no character of the code page
#else
  EXPECT_EQ("a\xED\xA0\x80" "b", Read("Latest", "Job0", "x", path_));
#endif
  if (WindowsFunctions()) {
    EXPECT_EQ(Utf16Be(u"[Latest]\r\nJob0=a\xD800" u"b\r\n[VEK]\r\nMinutes=45\r\n"),
              ReadBytes(path_));
  } else {
    // Ours reads it as the three bytes of its UTF-8 form and keeps those.
    EXPECT_EQ(Utf16Be(u"[Latest]\r\nJob0=a\xDCED\xDCA0\xDC80" u"b\r\n[VEK]\r\nMinutes=45\r\n"),
              ReadBytes(path_));
  }
}

TEST_P(ProfileContract, UnchangedValueLeavesFileUntouched) {
  const std::string original = "; mine\n[VEK]\nSilent = 1\n";
  WriteBytes(path_, original);
  BackdateFile(path_);
  const long long before = ModificationTime(path_);
  ASSERT_TRUE(Write("VEK", "Silent", "1", path_));
  EXPECT_EQ(before, ModificationTime(path_));
  EXPECT_EQ(original, ReadBytes(path_));
}

TEST_P(ProfileContract, WriteIntoMissingFolderFails) {
  const std::string folder = folder_.File("missing");
  const std::string path = folder + (folder.find('\\') != std::string::npos ? "\\" : "/") + "v.ini";
  EXPECT_FALSE(Write("VEK", "Silent", "0", path));
  EXPECT_FALSE(Exists(folder));
  EXPECT_EQ("60", Read("VEK", "Minutes", "60", path));
}

TEST_P(ProfileContract, HandEditBetweenCallsIsSeen) {
  ASSERT_TRUE(Write("VEK", "Silent", "1", path_));
  EXPECT_EQ(1, ReadInt("VEK", "Silent", 0, path_));
  WriteBytes(path_, "[VEK]\r\nSilent=0\r\nMinutes=5\r\n");  // longer, so its size differs too
  EXPECT_EQ(0, ReadInt("VEK", "Silent", 0, path_));
  EXPECT_EQ("5", Read("VEK", "Minutes", "x", path_));
}

#ifdef _WIN32
// A bare name is the file in the Windows folder, as VEK.EXE gives it when
// its own name has no extension.
TEST_P(ProfileContract, BareNameIsInTheWindowsFolder) {
  char folder[MAX_PATH];
  ASSERT_GT(GetWindowsDirectoryA(folder, MAX_PATH), 0u);
  const std::string name = "vek-contract-" + std::to_string(GetCurrentProcessId()) + ".ini";
  const std::string inWindows = std::string(folder) + "\\" + name;
  ASSERT_TRUE(Write("VEK", "Silent", "1", name));
  const std::string bytes = ReadBytes(inWindows);
  DeleteFileA(inWindows.c_str());
  EXPECT_EQ("[VEK]\r\nSilent=1\r\n", bytes);
  WriteBytes(inWindows, "[VEK]\r\nMinutes=5\r\n");
  EXPECT_EQ("5", Read("VEK", "Minutes", "x", name));
  DeleteFileA(inWindows.c_str());
}
#endif

// --- Files nobody meant to write: the program must read defaults and go on.

TEST_P(ProfileContract, BinaryBytesAroundTheSettings) {
  std::string junk;
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 131 + 7) % 256);
  junk += "\n";
  const std::string original = junk + "\r\n[VEK]\r\nMinutes=30\r\n" + junk;
  WriteBytes(path_, original);
  EXPECT_EQ("30", Read("VEK", "Minutes", "x", path_));
  EXPECT_EQ("60", Read("VEK", "Missing", "60", path_));
  ASSERT_TRUE(Write("VEK", "Silent", "1", path_));
  EXPECT_EQ("1", Read("VEK", "Silent", "x", path_));
  EXPECT_EQ("30", Read("VEK", "Minutes", "x", path_));
  // Wine converts the file through the code page and back, so bytes without
  // a character there do not survive; ours keeps every byte and only adds
  // the new line (the junk after the header counts as lines of the section).
  if (!WindowsFunctions()) {
    std::string bytes = ReadBytes(path_);
    size_t added = bytes.rfind("Silent=1\r\n");
    ASSERT_NE(std::string::npos, added);
    EXPECT_EQ(original, bytes.erase(added, 10));
  }
}

TEST_P(ProfileContract, LinesOfMegabytes) {
  const std::string huge(3 * 1024 * 1024, 'x');
  WriteBytes(path_, "[Junk]\r\nk=" + huge + "\r\n[VEK]\r\nLogFile=" + huge + "\r\nMinutes=30\r\n");
  EXPECT_EQ(huge.substr(0, 254), Read("VEK", "LogFile", "", path_, 255));
  EXPECT_EQ("30", Read("VEK", "Minutes", "x", path_));
  ASSERT_TRUE(Write("VEK", "Minutes", "45", path_));
  EXPECT_EQ("45", Read("VEK", "Minutes", "x", path_));
  EXPECT_EQ(huge.substr(0, 79), Read("Junk", "k", "", path_, 80));
}

TEST_P(ProfileContract, ThousandsOfSections) {
  std::string text;
  for (int i = 0; i < 5000; ++i) {
    text += "[S" + std::to_string(i) + "]\r\nMinutes=" + std::to_string(i) + "\r\n";
  }
  text += "[VEK]\r\nMinutes=30\r\n";
  WriteBytes(path_, text);
  EXPECT_EQ("30", Read("VEK", "Minutes", "x", path_));
  EXPECT_EQ("4321", Read("S4321", "Minutes", "x", path_));
  ASSERT_TRUE(Write("VEK", "Silent", "0", path_));
  ASSERT_TRUE(Write("S2500", "Minutes", "7", path_));
  EXPECT_EQ("0", Read("VEK", "Silent", "x", path_));
  EXPECT_EQ("7", Read("S2500", "Minutes", "x", path_));
  EXPECT_EQ("2499", Read("S2499", "Minutes", "x", path_));
}

}  // namespace
