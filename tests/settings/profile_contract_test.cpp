// The profile seam's contract, one suite for both backends: natively it runs
// over our INI layer, in the Windows build over the system's profile
// functions (under Wine). Where the two differ the case says why and is
// limited to one backend.
#include <gtest/gtest.h>

#include <string>

#include "profile.h"
#include "test_support.h"

namespace {

using test_support::BackdateFile;
using test_support::Exists;
using test_support::ModificationTime;
using test_support::ReadBytes;
using test_support::ScratchDir;
using test_support::WriteBytes;

std::string Read(const char* section, const char* key, const char* fallback,
                 const std::string& path, int size = 256) {
  std::string buffer(static_cast<size_t>(size > 0 ? size : 1), '#');
  int n = ProfileReadString(section, key, fallback, &buffer[0], size, path.c_str());
  EXPECT_GE(n, 0);
  if (size <= 0) {
    EXPECT_EQ(0, n);
    EXPECT_EQ('#', buffer[0]) << "size 0 copies nothing, not even the terminator";
    return "";
  }
  EXPECT_EQ(static_cast<size_t>(n), buffer.find('\0')) << "returned length";
  return buffer.substr(0, static_cast<size_t>(n));
}

bool Write(const char* section, const char* key, const char* value, const std::string& path) {
  return ProfileWriteString(section, key, value, path.c_str());
}

class ProfileContract : public ::testing::Test {
 protected:
  // Every test uses a file name of its own in a fresh folder, so no backend
  // can answer from what it saw of another test's file.
  ScratchDir folder_;
  std::string path_ = folder_.File("vek.ini");
};

struct ReadCase {
  const char* name;
  std::string file;
  const char* section;
  const char* key;
  const char* fallback;
  int size;
  std::string expected;
};

class ProfileReadString_ : public ProfileContract,
                           public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileReadString_, ReadsAsTheWindowsFunctions) {
  const ReadCase& c = GetParam();
  WriteBytes(path_, c.file);
  EXPECT_EQ(c.expected, Read(c.section, c.key, c.fallback, path_, c.size));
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
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileReadString_, ::testing::ValuesIn(kReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ProfileContract, MissingFileReadsAsDefaults) {
  EXPECT_EQ("60", Read("VEK", "Minutes", "60", path_));
  EXPECT_EQ("", Read("VEK", "Minutes", nullptr, path_));
  EXPECT_EQ(7, ProfileReadInt("VEK", "Silent", 7, path_.c_str()));
  EXPECT_FALSE(Exists(path_)) << "a read never creates the file";
}

struct IntCase {
  const char* name;
  std::string file;
  int fallback;
  int expected;
};

class ProfileReadInt_ : public ProfileContract, public ::testing::WithParamInterface<IntCase> {};

TEST_P(ProfileReadInt_, ConvertsTheValue) {
  const IntCase& c = GetParam();
  WriteBytes(path_, c.file);
  EXPECT_EQ(c.expected, ProfileReadInt("VEK", "Silent", c.fallback, path_.c_str()));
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
#ifdef _WIN32
    // Wine cannot tell an empty value from an absent key here and gives the
    // default; the program only ever passes 0, where both agree.
    {"EmptyValue", "[VEK]\r\nSilent=\r\n", 99, 99},
    // The Windows function wraps past the int range; ours clamps.
    {"HugeWraps", "[VEK]\r\nSilent=4294967297\r\n", 0, 1},
#else
    {"EmptyValue", "[VEK]\r\nSilent=\r\n", 99, 0},
    {"HugeClamps", "[VEK]\r\nSilent=99999999999\r\n", 0, 2147483647},
    {"HugeNegativeClamps", "[VEK]\r\nSilent=-99999999999\r\n", 0, -2147483647 - 1},
#endif
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileReadInt_, ::testing::ValuesIn(kIntCases),
                         [](const ::testing::TestParamInfo<IntCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ProfileContract, WriteCreatesFileSectionAndKey) {
  ASSERT_TRUE(Write("VEK", "Silent", "0", path_));
  EXPECT_EQ("0", Read("VEK", "Silent", "x", path_));
  EXPECT_EQ("[VEK]\r\nSilent=0\r\n", ReadBytes(path_));
}

TEST_F(ProfileContract, WritesReadBackAcrossSections) {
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
  EXPECT_EQ(45, ProfileReadInt("VEK", "Minutes", 0, path_.c_str()));
}

TEST_F(ProfileContract, EmptyValueKeepsTheKey) {
  ASSERT_TRUE(Write("VEK", "LogFile", "C:\\a.log", path_));
  ASSERT_TRUE(Write("VEK", "LogFile", "", path_));
  EXPECT_EQ("", Read("VEK", "LogFile", "fallback", path_));
}

TEST_F(ProfileContract, BlanksAroundWrittenValueDoNotSurviveARead) {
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

TEST_F(ProfileContract, UpdateKeepsKeySpellingAndOtherLines) {
  WriteBytes(path_, kHandEdited);
  ASSERT_TRUE(Write("VEK", "Minutes", "45", path_));
  EXPECT_EQ("45", Read("VEK", "Minutes", "x", path_));
  EXPECT_EQ("blue", Read("VEK", "Colour", "x", path_));
  EXPECT_EQ("coding", Read("Latest", "Job0", "x", path_));
  std::string bytes = ReadBytes(path_);
  EXPECT_NE(std::string::npos, bytes.find("; my settings")) << bytes;
  EXPECT_NE(std::string::npos, bytes.find("minutes")) << bytes;
#ifndef _WIN32
  // Wine rewrites the whole file from what it parsed: blank lines go, every
  // line gets CR LF and "minutes = 30" becomes "minutes=45" (the comment and
  // the spelling stay). Ours touches only the line that changed.
  EXPECT_EQ(
      "; my settings\n"
      "[VEK]\n"
      "minutes = 45\r\n"
      "Colour=blue\n"
      "\n"
      "[Latest]\n"
      "Job0=coding\n",
      bytes);
#endif
}

TEST_F(ProfileContract, NewKeyGoesAtTheEndOfItsSection) {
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
#ifndef _WIN32
  // Wine again rewrites every line, and drops the blank line before
  // "[Latest]"; the order of keys and sections is the same.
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
#endif
}

TEST_F(ProfileContract, NewSectionGoesAtTheEndOfTheFile) {
  WriteBytes(path_, "[Other]\r\nkey=1");  // last line without a line break
  ASSERT_TRUE(Write("VEK", "Silent", "0", path_));
  EXPECT_EQ("1", Read("Other", "key", "x", path_));
  EXPECT_EQ("0", Read("VEK", "Silent", "x", path_));
  std::string bytes = ReadBytes(path_);
  EXPECT_LT(bytes.find("key=1"), bytes.find("[VEK]")) << bytes;
#ifdef _WIN32
  // Wine puts no blank line between sections; ours keeps one, as people do.
  EXPECT_EQ("[Other]\r\nkey=1\r\n[VEK]\r\nSilent=0\r\n", bytes);
#else
  EXPECT_EQ("[Other]\r\nkey=1\r\n\r\n[VEK]\r\nSilent=0\r\n", bytes);
#endif
}

TEST_F(ProfileContract, NewKeyAfterAHeaderWithoutLineBreak) {
  WriteBytes(path_, "[Latest]\r\nJob0=a\r\n[VEK]");
  ASSERT_TRUE(Write("VEK", "Silent", "0", path_));
  EXPECT_EQ("0", Read("VEK", "Silent", "x", path_));
  EXPECT_EQ("a", Read("Latest", "Job0", "x", path_));
  EXPECT_EQ("[Latest]\r\nJob0=a\r\n[VEK]\r\nSilent=0\r\n", ReadBytes(path_));
}

TEST_F(ProfileContract, UnchangedValueLeavesFileUntouched) {
  const std::string original = "; mine\n[VEK]\nSilent = 1\n";
  WriteBytes(path_, original);
  BackdateFile(path_);
  const long long before = ModificationTime(path_);
  ASSERT_TRUE(Write("VEK", "Silent", "1", path_));
  EXPECT_EQ(before, ModificationTime(path_));
  EXPECT_EQ(original, ReadBytes(path_));
}

TEST_F(ProfileContract, WriteIntoMissingFolderFails) {
  const std::string folder = folder_.File("missing");
  const std::string path = folder + (folder.find('\\') != std::string::npos ? "\\" : "/") + "v.ini";
  EXPECT_FALSE(Write("VEK", "Silent", "0", path));
  EXPECT_FALSE(Exists(folder));
  EXPECT_EQ("60", Read("VEK", "Minutes", "60", path));
}

TEST_F(ProfileContract, HandEditBetweenCallsIsSeen) {
  ASSERT_TRUE(Write("VEK", "Silent", "1", path_));
  EXPECT_EQ(1, ProfileReadInt("VEK", "Silent", 0, path_.c_str()));
  WriteBytes(path_, "[VEK]\r\nSilent=0\r\nMinutes=5\r\n");  // longer, so its size differs too
  EXPECT_EQ(0, ProfileReadInt("VEK", "Silent", 0, path_.c_str()));
  EXPECT_EQ("5", Read("VEK", "Minutes", "x", path_));
}

// --- Files nobody meant to write: the program must read defaults and go on.

TEST_F(ProfileContract, BinaryBytesAroundTheSettings) {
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
#ifndef _WIN32
  // Wine converts the file through the code page and back, so bytes without
  // a character there do not survive; ours keeps every byte and only adds
  // the new line (the junk after the header counts as lines of the section).
  std::string bytes = ReadBytes(path_);
  size_t added = bytes.rfind("Silent=1\r\n");
  ASSERT_NE(std::string::npos, added);
  EXPECT_EQ(original, bytes.erase(added, 10));
#endif
}

TEST_F(ProfileContract, LinesOfMegabytes) {
  const std::string huge(3 * 1024 * 1024, 'x');
  WriteBytes(path_, "[Junk]\r\nk=" + huge + "\r\n[VEK]\r\nLogFile=" + huge + "\r\nMinutes=30\r\n");
  EXPECT_EQ(huge.substr(0, 254), Read("VEK", "LogFile", "", path_, 255));
  EXPECT_EQ("30", Read("VEK", "Minutes", "x", path_));
  ASSERT_TRUE(Write("VEK", "Minutes", "45", path_));
  EXPECT_EQ("45", Read("VEK", "Minutes", "x", path_));
  EXPECT_EQ(huge.substr(0, 79), Read("Junk", "k", "", path_, 80));
}

TEST_F(ProfileContract, ThousandsOfSections) {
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
