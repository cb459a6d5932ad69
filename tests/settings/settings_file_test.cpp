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

TEST(SettingsPath, IsTheOneGiven) {
  // The temporary SettingsFile lives until the end of the full expression, so the pointer from
  // Path() is still good while it is compared. The backslashes come back untouched on POSIX too.
  EXPECT_STREQ("D:\\elsewhere.ini", SettingsFile("D:\\elsewhere.ini").Path());
}

// --- Decimal numbers ---------------------------------------------------------

struct NumberCase {
  const char* text;
  // Timestamp rather than int, since the rows reach both ends of the 64-bit range.
  Timestamp expected;
};

class ParseNumber_ : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseNumber_, Converts) {
  // These cases have no name generator and are told apart by index, so the message quotes the
  // text; the quotes make leading blanks visible.
  EXPECT_EQ(GetParam().expected, SettingsFile::ParseNumber(GetParam().text)) << '"' << GetParam().text << '"';
}

// Blanks are skipped, then one sign is taken, then digits up to the first other character: "12 34"
// gives 12, while "- 5" and "+-5" have no digit after the sign and give 0. Values out of range
// stop at the nearest limit: 9223372036854775808 is one past INT64_MAX and becomes INT64_MAX. The
// limit goes by value and not by length, so a long run of zeros before 42 still gives 42.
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

TEST(ParseNumber, NullIsZero) { EXPECT_EQ(0, SettingsFile::ParseNumber(nullptr)); }

// --- Over a settings file ----------------------------------------------------

class Settings : public ::testing::Test {
 protected:

  // The raw value in the file, "<absent>" when the key is not there.
  std::string Stored(const char* key, const char* section = SettingsFile::kSection) {
    char buffer[kPathSize];
    // Reads through the profile layer and not through settings_, so a check sees the file itself
    // and not the answer of the class under test. The marker also keeps a missing key apart from
    // one that is present but empty.
    ProfileReadString(section, key, "<absent>", buffer, kPathSize, path_.c_str());
    return buffer;
  }

  // Members are built in this order and each needs the one before: the folder gives the path, the
  // path gives the settings object. settings_ exists before any file does, so the tests may write
  // the file afterwards.
  ScratchDir folder_;
  std::string path_ = folder_.File("vek.ini");
  SettingsFile settings_{path_.c_str()};
};

struct LoadCase {
  const char* name;
  // Keeps a missing file apart from an empty one; both must give the same defaults.
  bool fileExists;
  std::string file;
  int minutes;
  Timestamp lastCheck;
  Timestamp previousQuitTime;
  std::string logFile;
  // The raw text expected in the file after the load, which may differ from what was there:
  // "Minutes=0015" loads as 15 and is stored as "15".
  const char* silentAfter;
  const char* minutesAfter;
};

class LoadOptions_ : public Settings, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadOptions_, ReadsAndNormalises) {
  const LoadCase& c = GetParam();
  if (c.fileExists) WriteBytes(path_, c.file);
  // Taken before the load, because LoadOptions writes to the file as well. Where a key is missing
  // this holds "<absent>", so the comparison below also catches a load that adds the key.
  const std::string lastCheckBefore = Stored(SettingsFile::kLastCheck);
  const std::string quitTimeBefore = Stored(SettingsFile::kQuitTime);
  const std::string logFileBefore = Stored(SettingsFile::kLogFile);

  SettingsFile::StartupOptions options = settings_.LoadOptions();

  EXPECT_EQ(c.minutes, options.minutes);
  EXPECT_EQ(c.lastCheck, options.lastCheck);
  EXPECT_EQ(c.previousQuitTime, options.previousQuitTime);
  // One side is a std::string, so the texts are compared; two plain char pointers would be
  // compared by address.
  EXPECT_EQ(c.logFile, options.logFileSetting);
  EXPECT_EQ(c.silentAfter, Stored(SettingsFile::kSilent));
  EXPECT_EQ(c.minutesAfter, Stored(SettingsFile::kMinutes));
  // Only "Silent" and "Minutes" are normalised here; the rest is read only.
  EXPECT_EQ(lastCheckBefore, Stored(SettingsFile::kLastCheck));
  EXPECT_EQ(quitTimeBefore, Stored(SettingsFile::kQuitTime));
  EXPECT_EQ(logFileBefore, Stored(SettingsFile::kLogFile));
}

// The caller ends its lines with their own line break, so another section can be appended
// directly.
std::string VekSection(const std::string& lines) { return "[VEK]\r\n" + lines; }

// The default of 60 is for a missing key alone: "Minutes=often" and an empty "Minutes=" are
// present and give 0. Minutes are clamped to int, so 99999999999, which fits 64 bits, becomes
// 2147483647. The marks keep 64 bits, so 2147483648 survives whole. A missing or empty "Silent" is
// stored as "0", but other text such as "yes" stays as the user wrote it.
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
                           // gtest builds the test's name from this, so each row needs a unique
                           // name without blanks or punctuation.
                           return std::string(info.param.name);
                         });

TEST_F(Settings, FirstStartCreatesTheFile) {
  // The result is not needed: storing the normalised "Silent" and "Minutes" is what creates the
  // file.
  settings_.LoadOptions();
  EXPECT_TRUE(Exists(path_));
  EXPECT_EQ("0", Stored(SettingsFile::kSilent));
  EXPECT_EQ("60", Stored(SettingsFile::kMinutes));
}

TEST_F(Settings, JunkFileGivesDefaults) {
  std::string junk(70000, '\0');
  // A fixed pattern, so a failure can be repeated. It starts 0, 138, 25 and runs through all
  // values from 0 to 250, zero bytes, line breaks and brackets among them. Each byte is the one
  // before plus 138 modulo 251, so '[' (91) is followed by 229 and never by 'V': no [VEK] header
  // can arise by chance.
  for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 7919) % 251);
  WriteBytes(path_, junk);
  SettingsFile::StartupOptions options = settings_.LoadOptions();
  EXPECT_EQ(60, options.minutes);
  EXPECT_EQ(0, options.lastCheck);
  EXPECT_EQ(0, options.previousQuitTime);
  EXPECT_STREQ("", options.logFileSetting);
  EXPECT_FALSE(settings_.ReadSilent());
}

TEST_F(Settings, LogFileOf254CharactersIsUsable) {
  // The longest value that comes back whole. A value cut short has this same length, so the length
  // of the result alone cannot decide logFileTooLong.
  const std::string path(254, 'p');
  WriteBytes(path_, VekSection("LogFile=" + path + "\r\n"));
  SettingsFile::StartupOptions options = settings_.LoadOptions();
  EXPECT_EQ(path, options.logFileSetting);
  EXPECT_FALSE(options.logFileTooLong);
}

TEST_F(Settings, LongValuesAreCut) {
  // Longer than both limits tested below, the one for paths and the one for answers.
  const std::string longText(300, 'v');
  WriteBytes(path_, VekSection("LogFile=" + longText + "\r\n") + "[Latest]\r\nJob0=" + longText +
                        "\r\n");
  SettingsFile::StartupOptions options = settings_.LoadOptions();
  EXPECT_EQ(longText.substr(0, 254), options.logFileSetting);
  // Cut short, a path names some other file: the caller must know.
  EXPECT_TRUE(options.logFileTooLong);

  char value[kPathSize];
  // The size passed counts the terminating zero, so the text that comes back is shorter than the
  // buffer size given.
  settings_.ReadText(SettingsFile::kSection, SettingsFile::kLogFile, "", value, kPathSize - 1);
  EXPECT_EQ(longText.substr(0, 254), value);
  char answer[kAnswerSize];
  settings_.ReadText(SettingsFile::kRecentSection, "Job0", "", answer, kAnswerSize);
  EXPECT_EQ(longText.substr(0, 79), answer);
}

TEST_F(Settings, ReadTextGivesTheFallback) {
  char value[kPathSize];
  // No file was written in this test, so both reads must fall back, once to an empty text and once
  // to "60".
  settings_.ReadText(SettingsFile::kRecentSection, "Job3", "", value, kAnswerSize);
  EXPECT_STREQ("", value);
  settings_.ReadText(SettingsFile::kSection, SettingsFile::kMinutes, "60", value, kPathSize - 1);
  EXPECT_STREQ("60", value);
}

struct SilentCase {
  const char* value;
  bool silent;
};

class ReadSilent_ : public Settings, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(ReadSilent_, NonzeroTurnsTheBeepsOff) {
  WriteBytes(path_, VekSection(std::string("Silent=") + GetParam().value + "\r\n"));
  EXPECT_EQ(GetParam().silent, settings_.ReadSilent()) << GetParam().value;
}

// The value is read as a number and anything but 0 means silent, so "-1" counts. "yes" has no
// digits, reads as 0 and leaves the beeps on, although LoadOptions keeps that text in the file.
// The quotes around "1" are taken off before the number is read.
const SilentCase kSilentCases[] = {
    {"1", true}, {"0", false}, {"2", true}, {"-1", true}, {"  3", true},
    {"yes", false}, {"", false}, {"\"1\"", true},
    // Decimal only, on Windows too (the Windows functions would read hex).
    {"0x1", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReadSilent_, ::testing::ValuesIn(kSilentCases));

TEST_F(Settings, SilentIsReadAtEveryUse) {
  // There is no file yet: a missing "Silent" means the beeps are on.
  EXPECT_FALSE(settings_.ReadSilent());
  settings_.WriteText(SettingsFile::kSection, SettingsFile::kSilent, "1");
  EXPECT_TRUE(settings_.ReadSilent());
  settings_.WriteText(SettingsFile::kSection, SettingsFile::kSilent, "0");
  EXPECT_FALSE(settings_.ReadSilent());
  // Written past settings_, so a value remembered from the last call would show here as a wrong
  // answer. The blanks around the equals sign and after the value must not count.
  WriteBytes(path_, "[VEK]\r\nSilent = 1 \r\n");  // edited by hand
  EXPECT_TRUE(settings_.ReadSilent());
}

TEST_F(Settings, ReadIntDefaultsToZero) {
  // A plain ReadInt gives 0 for the missing "Minutes"; the default of 60 comes from LoadOptions.
  EXPECT_EQ(0, settings_.ReadInt(SettingsFile::kSection, SettingsFile::kMinutes));
  settings_.WriteText(SettingsFile::kSection, SettingsFile::kMinutes, "17");
  EXPECT_EQ(17, settings_.ReadInt(SettingsFile::kSection, SettingsFile::kMinutes));
}

struct TimestampCase {
  Timestamp value;
  const char* text;
};

class WriteTimestamp_ : public Settings, public ::testing::WithParamInterface<TimestampCase> {};

TEST_P(WriteTimestamp_, PlainDecimalThatReadsBack) {
  settings_.WriteTimestamp(SettingsFile::kQuitTime, GetParam().value);
  EXPECT_EQ(GetParam().text, Stored(SettingsFile::kQuitTime));
  // The round trip through ParseNumber: what is written at quitting must come back as the same
  // number at the next start.
  EXPECT_EQ(GetParam().value, SettingsFile::ParseNumber(Stored(SettingsFile::kQuitTime).c_str()));
}

// INT64_MIN has no positive counterpart in 64 bits, so code that negates the value before taking
// its digits would overflow on the last row. 2147483648 is the first value that no longer fits 32
// bits.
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
  // The old mark has blanks and leading zeros, so leftovers of it would show in the new value. The
  // second key shows that a neighbour keeps its own.
  WriteBytes(path_, VekSection("LastCheck=  000123  \r\nQuitTime=5\r\n"));
  settings_.WriteTimestamp(SettingsFile::kLastCheck, 1700000060);
  EXPECT_EQ("1700000060", Stored(SettingsFile::kLastCheck));
  EXPECT_EQ("5", Stored(SettingsFile::kQuitTime));
}

TEST_F(Settings, WritesIntoAMissingFolderAreAbsorbed) {
  const std::string missing = folder_.File("gone");
  // The separator follows the folder's own path: a backslash if it contains one, a slash
  // otherwise.
  const SettingsFile settings(
      (missing + (missing.find('\\') != std::string::npos ? "\\" : "/") + "vek.ini").c_str());
  // The defaults must arrive even though storing them fails.
  SettingsFile::StartupOptions options = settings.LoadOptions();
  EXPECT_EQ(60, options.minutes);
  settings.WriteTimestamp(SettingsFile::kQuitTime, 1700000000);
  settings.WriteText(SettingsFile::kRecentSection, "Job0", "coding");
  EXPECT_FALSE(settings.ReadSilent());
  // The folder must still be missing: a write may not create it on the way to the file.
  EXPECT_FALSE(Exists(missing));
}

// Two settings files side by side (a scheduler's and a report's of another
// diary, two tests at once): each reads and writes its own, whatever the
// other did in between.
TEST_F(Settings, TwoFilesSideBySideKeepToTheirOwn) {
  const std::string otherPath = folder_.File("other.ini");
  const SettingsFile other(otherPath.c_str());
  WriteBytes(otherPath, VekSection("Minutes=15\r\n"));
  char minutes[16];
  other.ReadText(SettingsFile::kSection, SettingsFile::kMinutes, "60", minutes, sizeof minutes);
  // A write to one file between the read of the other and the check of what was read.
  settings_.WriteTimestamp(SettingsFile::kQuitTime, 1700000000);
  EXPECT_STREQ("15", minutes);
  EXPECT_EQ("1700000000", Stored(SettingsFile::kQuitTime));
  // Has to come before other.LoadOptions() below, which stores the missing "Silent" and so changes
  // these bytes.
  EXPECT_EQ(VekSection("Minutes=15\r\n"), ReadBytes(otherPath));
  EXPECT_EQ(60, settings_.LoadOptions().minutes);
  EXPECT_EQ(15, other.LoadOptions().minutes);
  EXPECT_STREQ(path_.c_str(), settings_.Path());
  EXPECT_STREQ(otherPath.c_str(), other.Path());
}

#ifndef _WIN32
// An empty path is a settings file whose place is not known (no HOME): the
// start-up reads give the defaults and no file is made anywhere, not even
// in the current folder.
TEST_F(Settings, AnUnknownPlaceReadsDefaultsAndMakesNoFile) {
  char before[4096];
  ASSERT_NE(nullptr, getcwd(before, sizeof before));
  // The current folder belongs to the whole process. From here to the chdir back there is no
  // ASSERT that could leave the test early, and the checks wait until the old folder is restored.
  ASSERT_EQ(0, chdir(folder_.path().c_str()));
  const SettingsFile settings("");
  SettingsFile::StartupOptions options = settings.LoadOptions();
  settings.WriteTimestamp(SettingsFile::kQuitTime, 1700000000);
  settings.WriteText(SettingsFile::kRecentSection, "Job0", "coding");
  char text[16];
  settings.ReadText(SettingsFile::kRecentSection, "Job0", "none", text, sizeof text);
  // Listed after the load and both writes, while the scratch folder is the current one: a file
  // made under a relative name would appear here.
  const std::vector<std::string> names = folder_.Names();
  ASSERT_EQ(0, chdir(before));
  EXPECT_EQ(60, options.minutes);
  EXPECT_STREQ("none", text);
  EXPECT_EQ(0, settings.ReadInt(SettingsFile::kSection, SettingsFile::kMinutes));
  // names[0] is evaluated only when the check fails, and then the list has at least one entry.
  EXPECT_TRUE(names.empty()) << names[0];
}

// A read-only settings file (as any user, root included) still gives its
// values and stays as it was.
TEST_F(Settings, ReadOnlyFileGivesItsValuesAndStaysUnchanged) {
  // "Silent" is missing, so LoadOptions has something to store and really does try to write.
  const std::string original = "[VEK]\r\nMinutes= 30\r\nLastCheck=1700000000\r\n";
  WriteBytes(path_, original);
  // The folder is handed over as well, so the file's own bits are what forbids the write. On POSIX
  // a rename over a read-only file needs rights on the folder only, so putting a new file over the
  // old one would succeed here unless the write path looks at the file's bits first.
  HandOver(folder_.path());
  HandOver(path_);
  // Comes after the content is written, since without root's privileges the file could not be
  // filled any more.
  chmod(path_.c_str(), 0444);
  Outcome outcome = RunUnprivileged([this] {
    SettingsFile::StartupOptions options = settings_.LoadOptions();
    settings_.WriteTimestamp(SettingsFile::kQuitTime, 1700000100);
    // The callback hands back a single truth value, so the conditions are joined into one.
    return options.minutes == 30 && options.lastCheck == 1700000000 && !settings_.ReadSilent();
  });
  // Checked on its own, so that a failure to give up root's privileges is not mistaken for wrong
  // values.
  ASSERT_NE(Outcome::CouldNotDropRoot, outcome);
  EXPECT_EQ(Outcome::True, outcome);
  EXPECT_EQ(original, ReadBytes(path_));
}
#endif

}  // namespace
