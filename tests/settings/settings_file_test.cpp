// SettingsFile over whichever profile backend the build has.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "profile.h"
#include "settings_file.h"
#include "test_support.h"

namespace {

using namespace SettingsFile;
using test_support::Exists;
using test_support::ReadBytes;
using test_support::ScratchDir;
using test_support::WriteBytes;
#ifndef _WIN32
using test_support::HandOver;
using test_support::Outcome;
using test_support::RunUnprivileged;
#endif

// --- The settings path -------------------------------------------------------

TEST(SettingsPath, IsTheOneSet) {
  UsePath("D:\\elsewhere.ini");
  EXPECT_STREQ("D:\\elsewhere.ini", Path());
}

// --- Decimal numbers ---------------------------------------------------------

struct NumberCase {
  const char* text;
  Timestamp expected;
};

class ParseNumber_ : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseNumber_, Converts) {
  EXPECT_EQ(GetParam().expected, ParseNumber(GetParam().text)) << '"' << GetParam().text << '"';
}

const NumberCase kNumberCases[] = {
    {"0", 0},
    {"30", 30},
    {"  30", 30},
    {" \t\n\v\f\r30", 30},
    {"-5", -5},
    {"+7", 7},
    {"-0", 0},
    {"007", 7},
    {"45min", 45},
    {"12 34", 12},
    {"", 0},
    {"abc", 0},
    {"--5", 0},
    {"- 5", 0},
    {"+-5", 0},
    {"1700000000", 1700000000},
    {"4102444800", INT64_C(4102444800)},
    {"9223372036854775807", INT64_MAX},
    {"9223372036854775808", INT64_MAX},
    {"99999999999999999999999999999999", INT64_MAX},
    {"-9223372036854775808", INT64_MIN},
    {"-9223372036854775809", INT64_MIN},
    {"-99999999999999999999999999999999", INT64_MIN},
    {"00000000000000000000000000000000000000042", 42},
};

INSTANTIATE_TEST_SUITE_P(Cases, ParseNumber_, ::testing::ValuesIn(kNumberCases));

TEST(ParseNumber, NullIsZero) { EXPECT_EQ(0, ParseNumber(nullptr)); }

// --- Over a settings file ----------------------------------------------------

class Settings : public ::testing::Test {
 protected:
  void SetUp() override { UsePath(path_.c_str()); }

  // The raw value in the file, "<absent>" when the key is not there.
  std::string Stored(const char* key, const char* section = kSection) {
    char buffer[kPathSize];
    ProfileReadString(section, key, "<absent>", buffer, kPathSize, path_.c_str());
    return buffer;
  }

  ScratchDir folder_;
  std::string path_ = folder_.File("vek.ini");
};

struct LoadCase {
  const char* name;
  bool fileExists;
  std::string file;
  int minutes;
  Timestamp lastCheck;
  Timestamp previousQuitTime;
  std::string logFile;
  const char* silentAfter;
  const char* minutesAfter;
};

class LoadOptions_ : public Settings, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadOptions_, ReadsAndNormalises) {
  const LoadCase& c = GetParam();
  if (c.fileExists) WriteBytes(path_, c.file);
  const std::string lastCheckBefore = Stored(kLastCheck);
  const std::string quitTimeBefore = Stored(kQuitTime);
  const std::string logFileBefore = Stored(kLogFile);

  StartupOptions options = LoadOptions();

  EXPECT_EQ(c.minutes, options.minutes);
  EXPECT_EQ(c.lastCheck, options.lastCheck);
  EXPECT_EQ(c.previousQuitTime, options.previousQuitTime);
  EXPECT_EQ(c.logFile, options.logFileSetting);
  EXPECT_EQ(c.silentAfter, Stored(kSilent));
  EXPECT_EQ(c.minutesAfter, Stored(kMinutes));
  // Only "Silent" and "Minutes" are normalised here; the rest is read only.
  EXPECT_EQ(lastCheckBefore, Stored(kLastCheck));
  EXPECT_EQ(quitTimeBefore, Stored(kQuitTime));
  EXPECT_EQ(logFileBefore, Stored(kLogFile));
}

std::string VekSection(const std::string& lines) { return "[VEK]\r\n" + lines; }

const LoadCase kLoadCases[] = {
    {"MissingFile", false, "", 60, 0, 0, "", "0", "60"},
    {"EmptyFile", true, "", 60, 0, 0, "", "0", "60"},
    {"MinutesKept", true, VekSection("Silent=1\r\nMinutes=45\r\n"), 45, 0, 0, "", "1", "45"},
    {"MinutesBlanksTrimmedByFile", true, VekSection("Minutes=  30\r\n"), 30, 0, 0, "", "0", "30"},
    {"MinutesBlanksInsideQuotes", true, VekSection("Minutes=\"  30\"\r\n"), 30, 0, 0, "", "0",
     "30"},
    {"MinutesNegativeStays", true, VekSection("Minutes=-5\r\n"), -5, 0, 0, "", "0", "-5"},
    {"MinutesLetters", true, VekSection("Minutes=often\r\n"), 0, 0, 0, "", "0", "0"},
    {"MinutesEmpty", true, VekSection("Minutes=\r\n"), 0, 0, 0, "", "0", "0"},
    {"MinutesDigitsThenText", true, VekSection("Minutes=45min\r\n"), 45, 0, 0, "", "0", "45"},
    {"MinutesLeadingZeros", true, VekSection("Minutes=0015\r\n"), 15, 0, 0, "", "0", "15"},
    {"MinutesPlusSign", true, VekSection("Minutes=+15\r\n"), 15, 0, 0, "", "0", "15"},
    {"MinutesHugeClamps", true, VekSection("Minutes=99999999999\r\n"), INT_MAX, 0, 0, "", "0",
     "2147483647"},
    {"MinutesHugeNegativeClamps", true, VekSection("Minutes=-99999999999999999999999\r\n"),
     INT_MIN, 0, 0, "", "0", "-2147483648"},
    {"SilentEmptyBecomesZero", true, VekSection("Silent=\r\n"), 60, 0, 0, "", "0", "60"},
    {"SilentLettersKept", true, VekSection("Silent=yes\r\n"), 60, 0, 0, "", "yes", "60"},
    {"Marks", true, VekSection("LastCheck=1700000000\r\nQuitTime=1699999000\r\n"), 60,
     1700000000, 1699999000, "", "0", "60"},
    {"MarksPast2038", true, VekSection("LastCheck=4102444800\r\nQuitTime=2147483648\r\n"), 60,
     INT64_C(4102444800), INT64_C(2147483648), "", "0", "60"},
    {"MarksNegative", true, VekSection("LastCheck=-1\r\nQuitTime=-86400\r\n"), 60, -1, -86400, "",
     "0", "60"},
    {"MarksHugeClamp", true,
     VekSection("LastCheck=99999999999999999999\r\nQuitTime=-99999999999999999999\r\n"), 60,
     INT64_MAX, INT64_MIN, "", "0", "60"},
    {"MarksNotNumbers", true, VekSection("LastCheck=yesterday\r\nQuitTime=\r\n"), 60, 0, 0, "",
     "0", "60"},
    {"LogFileHandedBack", true, VekSection("LogFile=D:\\Logs\\day.log\r\n"), 60, 0, 0,
     "D:\\Logs\\day.log", "0", "60"},
    {"OtherSectionsIgnored", true, "[Latest]\r\nMinutes=5\r\nSilent=1\r\n", 60, 0, 0, "", "0",
     "60"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LoadOptions_, ::testing::ValuesIn(kLoadCases),
                         [](const ::testing::TestParamInfo<LoadCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(Settings, FirstStartCreatesTheFile) {
  LoadOptions();
  EXPECT_TRUE(Exists(path_));
  EXPECT_EQ("0", Stored(kSilent));
  EXPECT_EQ("60", Stored(kMinutes));
}

TEST_F(Settings, JunkFileGivesDefaults) {
  std::string junk(70000, '\0');
  for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 7919) % 251);
  WriteBytes(path_, junk);
  StartupOptions options = LoadOptions();
  EXPECT_EQ(60, options.minutes);
  EXPECT_EQ(0, options.lastCheck);
  EXPECT_EQ(0, options.previousQuitTime);
  EXPECT_STREQ("", options.logFileSetting);
  EXPECT_FALSE(ReadSilent());
}

TEST_F(Settings, LogFileOf254CharactersIsUsable) {
  const std::string path(254, 'p');
  WriteBytes(path_, VekSection("LogFile=" + path + "\r\n"));
  StartupOptions options = LoadOptions();
  EXPECT_EQ(path, options.logFileSetting);
  EXPECT_FALSE(options.logFileTooLong);
}

TEST_F(Settings, LongValuesAreCut) {
  const std::string longText(300, 'v');
  WriteBytes(path_, VekSection("LogFile=" + longText + "\r\n") + "[Latest]\r\nJob0=" + longText +
                        "\r\n");
  StartupOptions options = LoadOptions();
  EXPECT_EQ(longText.substr(0, 254), options.logFileSetting);
  // Cut short, a path names some other file: the caller must know.
  EXPECT_TRUE(options.logFileTooLong);

  char value[kPathSize];
  ReadText(kSection, kLogFile, "", value, kPathSize - 1);
  EXPECT_EQ(longText.substr(0, 254), value);
  char answer[kAnswerSize];
  ReadText(kRecentSection, "Job0", "", answer, kAnswerSize);
  EXPECT_EQ(longText.substr(0, 79), answer);
}

TEST_F(Settings, ReadTextGivesTheFallback) {
  char value[kPathSize];
  ReadText(kRecentSection, "Job3", "", value, kAnswerSize);
  EXPECT_STREQ("", value);
  ReadText(kSection, kMinutes, "60", value, kPathSize - 1);
  EXPECT_STREQ("60", value);
}

struct SilentCase {
  const char* value;
  bool silent;
};

class ReadSilent_ : public Settings, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(ReadSilent_, NonzeroTurnsTheBeepsOff) {
  WriteBytes(path_, VekSection(std::string("Silent=") + GetParam().value + "\r\n"));
  EXPECT_EQ(GetParam().silent, ReadSilent()) << GetParam().value;
}

const SilentCase kSilentCases[] = {
    {"1", true}, {"0", false}, {"2", true}, {"-1", true}, {"  3", true},
    {"yes", false}, {"", false}, {"\"1\"", true},
    // Decimal only, on Windows too (the Windows functions would read hex).
    {"0x1", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReadSilent_, ::testing::ValuesIn(kSilentCases));

TEST_F(Settings, SilentIsReadAtEveryUse) {
  EXPECT_FALSE(ReadSilent());
  WriteText(kSection, kSilent, "1");
  EXPECT_TRUE(ReadSilent());
  WriteText(kSection, kSilent, "0");
  EXPECT_FALSE(ReadSilent());
  WriteBytes(path_, "[VEK]\r\nSilent = 1 \r\n");  // edited by hand
  EXPECT_TRUE(ReadSilent());
}

TEST_F(Settings, ReadIntDefaultsToZero) {
  EXPECT_EQ(0, ReadInt(kSection, kMinutes));
  WriteText(kSection, kMinutes, "17");
  EXPECT_EQ(17, ReadInt(kSection, kMinutes));
}

struct TimestampCase {
  Timestamp value;
  const char* text;
};

class WriteTimestamp_ : public Settings, public ::testing::WithParamInterface<TimestampCase> {};

TEST_P(WriteTimestamp_, PlainDecimalThatReadsBack) {
  WriteTimestamp(kQuitTime, GetParam().value);
  EXPECT_EQ(GetParam().text, Stored(kQuitTime));
  EXPECT_EQ(GetParam().value, ParseNumber(Stored(kQuitTime).c_str()));
}

const TimestampCase kTimestampCases[] = {
    {0, "0"},
    {1, "1"},
    {-1, "-1"},
    {10, "10"},
    {1700000000, "1700000000"},
    {INT32_MAX, "2147483647"},
    {INT64_C(2147483648), "2147483648"},
    {INT64_C(4102444800), "4102444800"},
    {INT32_MIN, "-2147483648"},
    {INT64_MAX, "9223372036854775807"},
    {INT64_MIN, "-9223372036854775808"},
};

INSTANTIATE_TEST_SUITE_P(Cases, WriteTimestamp_, ::testing::ValuesIn(kTimestampCases));

TEST_F(Settings, WriteTimestampReplacesTheOldMark) {
  WriteBytes(path_, VekSection("LastCheck=  000123  \r\nQuitTime=5\r\n"));
  WriteTimestamp(kLastCheck, 1700000060);
  EXPECT_EQ("1700000060", Stored(kLastCheck));
  EXPECT_EQ("5", Stored(kQuitTime));
}

TEST_F(Settings, WritesIntoAMissingFolderAreAbsorbed) {
  const std::string missing = folder_.File("gone");
  UsePath((missing + (missing.find('\\') != std::string::npos ? "\\" : "/") + "vek.ini").c_str());
  StartupOptions options = LoadOptions();
  EXPECT_EQ(60, options.minutes);
  WriteTimestamp(kQuitTime, 1700000000);
  WriteText(kRecentSection, "Job0", "coding");
  EXPECT_FALSE(ReadSilent());
  EXPECT_FALSE(Exists(missing));
}

#ifndef _WIN32
// An empty path is a settings file whose place is not known (no HOME): the
// start-up reads give the defaults and no file is made anywhere, not even
// in the current folder.
TEST_F(Settings, AnUnknownPlaceReadsDefaultsAndMakesNoFile) {
  char before[4096];
  ASSERT_NE(nullptr, getcwd(before, sizeof before));
  ASSERT_EQ(0, chdir(folder_.path().c_str()));
  UsePath("");
  StartupOptions options = LoadOptions();
  WriteTimestamp(kQuitTime, 1700000000);
  WriteText(kRecentSection, "Job0", "coding");
  char text[16];
  ReadText(kRecentSection, "Job0", "none", text, sizeof text);
  const std::vector<std::string> names = folder_.Names();
  ASSERT_EQ(0, chdir(before));
  EXPECT_EQ(60, options.minutes);
  EXPECT_STREQ("none", text);
  EXPECT_EQ(0, ReadInt(kSection, kMinutes));
  EXPECT_TRUE(names.empty()) << names[0];
}

// A read-only settings file (as any user, root included) still gives its
// values and stays as it was.
TEST_F(Settings, ReadOnlyFileGivesItsValuesAndStaysUnchanged) {
  const std::string original = "[VEK]\r\nMinutes= 30\r\nLastCheck=1700000000\r\n";
  WriteBytes(path_, original);
  HandOver(folder_.path());
  HandOver(path_);
  chmod(path_.c_str(), 0444);
  Outcome outcome = RunUnprivileged([] {
    StartupOptions options = LoadOptions();
    WriteTimestamp(kQuitTime, 1700000100);
    return options.minutes == 30 && options.lastCheck == 1700000000 && !ReadSilent();
  });
  ASSERT_NE(Outcome::CouldNotDropRoot, outcome);
  EXPECT_EQ(Outcome::True, outcome);
  EXPECT_EQ(original, ReadBytes(path_));
}
#endif

}  // namespace
