// FilePlaces: where the three programs find the settings file and the
// default log, from the values a program passes in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "file_places.h"

namespace {

using namespace FilePlaces;

// --- A program beside its files ----------------------------------------------


struct DeriveCase {
  // Becomes the last part of the gtest test name, so it must be unique in its table and hold only
  // letters, digits or underscores.
  const char* name;
  // A std::string rather than a pointer because the length cases build their paths at run time;
  // the table owns the text.
  std::string executable;
  const char* extension;
  // Expected whole, with no folder in front, when the executable has no usable dot or the derived
  // path would be too long.
  const char* fallback;
  std::string expected;
};

// The trailing underscore matters: a class called DerivePath in this namespace would hide the
// function that the test body calls unqualified. Beside_ and Xdg_ are named so for the same
// reason.
class DerivePath_ : public ::testing::TestWithParam<DeriveCase> {};

TEST_P(DerivePath_, ReplacesTheExtension) {
  const DeriveCase& c = GetParam();
  char result[kPathSize];
  // The buffer starts with no terminator in it, so the comparison below passes only if DerivePath
  // ends its result itself.
  std::fill(result, result + kPathSize, '#');
  DerivePath(c.executable.c_str(), c.extension, c.fallback, result);
  EXPECT_EQ(c.expected, result);
}

// A path of `length` characters whose only '.' stands `tail` characters
// before its end.
std::string PathOfLength(size_t length, size_t tail) {
  // Three characters for the drive, one for the dot and `tail` at the end leave the rest for the
  // filler. `length` must be at least `tail` + 4, or the unsigned subtraction wraps round.
  std::string path = "C:\\" + std::string(length - 3 - tail - 1, 'p') + "." + std::string(tail, 'E');
  return path;
}

// The last dot of the whole path counts, even one in a folder name, but not one at index 0. The
// limit applies to the result, not to the executable: 253 characters with a one-letter extension
// keep 252 and gain 3, giving 255, which fits; 254 give 256 and fall back. A path of over 300
// characters still works if its last dot comes early.
const DeriveCase kDeriveCases[] = {
    {"SettingsBesideExecutable", "C:\\Tools\\VEK.EXE", "INI", "VEK.INI", "C:\\Tools\\VEK.INI"},
    {"LogBesideExecutable", "C:\\Tools\\VEK.EXE", "LOG", "VEK.LOG", "C:\\Tools\\VEK.LOG"},
    {"DotInFolderName", "C:\\my.dir\\prog", "INI", "VEK.INI", "C:\\my.INI"},
    {"LastDotCounts", "C:\\a.b\\vek.tar.exe", "INI", "VEK.INI", "C:\\a.b\\vek.tar.INI"},
    {"DotAtTheEnd", "C:\\Tools\\VEK.", "INI", "VEK.INI", "C:\\Tools\\VEK.INI"},
    {"DotAtIndexOne", "a.", "INI", "VEK.INI", "a.INI"},
    {"OnlyFirstCharacterIsDot", ".hidden", "INI", "VEK.INI", "VEK.INI"},
    {"NoDot", "C:\\Tools\\VEK", "INI", "VEK.INI", "VEK.INI"},
    {"Empty", "", "LOG", "VEK.LOG", "VEK.LOG"},
    {"ShortExtensionGrows", "C:\\T\\v.e", "INI", "VEK.INI", "C:\\T\\v.INI"},
    {"ResultOf255Fits", PathOfLength(253, 1), "INI", "VEK.INI",
     PathOfLength(253, 1).substr(0, 252) + "INI"},
    {"ResultOf256FallsBack", PathOfLength(254, 1), "INI", "VEK.INI", "VEK.INI"},
    {"LongExecutableLongResultFallsBack", PathOfLength(300, 3), "INI", "VEK.INI", "VEK.INI"},
    {"LongExecutableEarlyDot", "C:\\a.b\\" + std::string(300, 'x'), "INI", "VEK.INI",
     "C:\\a.INI"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DerivePath_, ::testing::ValuesIn(kDeriveCases),
                         [](const ::testing::TestParamInfo<DeriveCase>& info) {
                           return std::string(info.param.name);
                         });

struct BesideCase {
  const char* name;
  std::string executable;
  const char* settings;
  const char* log;
};

class Beside_ : public ::testing::TestWithParam<BesideCase> {};

// A renamed program keeps its own pair of files, named after itself.
TEST_P(Beside_, NamesBothFilesAfterTheProgram) {
  const BesideCase& c = GetParam();
  Places places = Beside(c.executable.c_str());
  EXPECT_STREQ(c.settings, places.settingsPath);
  EXPECT_STREQ(c.log, places.defaultLogPath);
}

// Only the last dot is replaced, so "vek 2.0.exe" keeps its "2.0". Without a dot, or with an empty
// path, both names fall back to the bare VEK pair.
const BesideCase kBesideCases[] = {
    {"AsShipped", "C:\\Tools\\VEK.EXE", "C:\\Tools\\VEK.INI", "C:\\Tools\\VEK.LOG"},
    {"Renamed", "C:\\Tools\\Diary.exe", "C:\\Tools\\Diary.INI", "C:\\Tools\\Diary.LOG"},
    {"RenamedWithDots", "C:\\My.Apps\\vek 2.0.exe", "C:\\My.Apps\\vek 2.0.INI",
     "C:\\My.Apps\\vek 2.0.LOG"},
    {"BlanksAndNonAscii", "D:\\Zeit erfassung\\K\xe4se.exe", "D:\\Zeit erfassung\\K\xe4se.INI",
     "D:\\Zeit erfassung\\K\xe4se.LOG"},
    {"NoExtension", "C:\\Tools\\VEK", "VEK.INI", "VEK.LOG"},
    {"Unknown", "", "VEK.INI", "VEK.LOG"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Beside_, ::testing::ValuesIn(kBesideCases),
                         [](const ::testing::TestParamInfo<BesideCase>& info) {
                           return std::string(info.param.name);
                         });

// --- The XDG places -----------------------------------------------------------

// nullptr stands for an unset variable.
struct XdgCase {
  const char* name;
  XdgEnvironment environment;
  const char* settings;
  const char* log;
  const char* instanceFolder;
  // False when the runtime folder is used as it is, true when the place is a vek folder under the
  // cache. It stays true when no folder could be found and the path is empty.
  bool ownInstanceFolder;
};

// All five parameters have the same type, so a swapped pair compiles; the order is home, config,
// data, cache, runtime.
XdgEnvironment Env(const char* home, const char* config, const char* data, const char* cache,
                   const char* runtime) {
  XdgEnvironment e;
  e.home = home;
  e.configHome = config;
  e.dataHome = data;
  e.cacheHome = cache;
  e.runtimeDir = runtime;
  return e;
}

class Xdg_ : public ::testing::TestWithParam<XdgCase> {};

TEST_P(Xdg_, FollowsTheXdgRules) {
  const XdgCase& c = GetParam();
  Places places = Xdg(c.environment);
  EXPECT_STREQ(c.settings, places.settingsPath);
  EXPECT_STREQ(c.log, places.defaultLogPath);
  // Worked out from the same environment by a separate call, so each row checks both functions
  // against one set of variables.
  InstancePlace instance = SingleInstanceFolder(c.environment);
  EXPECT_STREQ(c.instanceFolder, instance.folder);
  EXPECT_EQ(c.ownInstanceFolder, instance.ownFolder);
}

// This and the next three are the home folder and the paths expected under it when the matching
// XDG variable is unset, empty or relative.
const char* const kHome = "/home/ann";
const char* const kIni = "/home/ann/.config/vek/vek.ini";
const char* const kLog = "/home/ann/.local/share/vek/vek.log";
const char* const kCache = "/home/ann/.cache/vek";

// Each variable is judged on its own: in OnlyDataRelative the log goes under HOME while the
// settings stay in /cfg. An absolute runtime folder wins over the cache and gets no vek folder
// added. HOME is joined as given, hence the double slash after a trailing one.
const XdgCase kXdgCases[] = {
    {"OnlyHome", Env(kHome, nullptr, nullptr, nullptr, nullptr), kIni, kLog, kCache, true},
    {"AllSet", Env(kHome, "/cfg", "/data", "/cache", "/run/user/1000"), "/cfg/vek/vek.ini",
     "/data/vek/vek.log", "/run/user/1000", false},
    // Relative values are ignored, never taken from the current folder.
    {"RelativeValues", Env(kHome, "cfg", "./data", "cache", "run"), kIni, kLog, kCache, true},
    {"EmptyValues", Env(kHome, "", "", "", ""), kIni, kLog, kCache, true},
    {"OnlyDataRelative", Env(kHome, "/cfg", "data", nullptr, "/run/user/1000"),
     "/cfg/vek/vek.ini", kLog, "/run/user/1000", false},
    {"HomeWithTrailingSlash", Env("/home/ann/", nullptr, nullptr, nullptr, nullptr),
     "/home/ann//.config/vek/vek.ini", "/home/ann//.local/share/vek/vek.log",
     "/home/ann//.cache/vek", true},
    // Without HOME what lies under it is not known; absolute XDG values still are.
    {"NoHome", Env(nullptr, nullptr, nullptr, nullptr, nullptr), "", "", "", true},
    {"EmptyHome", Env("", nullptr, nullptr, nullptr, nullptr), "", "", "", true},
    {"RelativeHome", Env("ann", nullptr, nullptr, nullptr, nullptr), "", "", "", true},
    {"NoHomeButXdg", Env(nullptr, "/cfg", "/data", "/cache", nullptr), "/cfg/vek/vek.ini",
     "/data/vek/vek.log", "/cache/vek", true},
    {"NoHomeRuntimeSet", Env(nullptr, nullptr, "/data", nullptr, "/run/user/7"), "",
     "/data/vek/vek.log", "/run/user/7", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, Xdg_, ::testing::ValuesIn(kXdgCases),
                         [](const ::testing::TestParamInfo<XdgCase>& info) {
                           return std::string(info.param.name);
                         });

// A path that would not fit is left empty, never cut into another file's name.
TEST(Xdg, PathsThatDoNotFitAreEmpty) {
  const size_t tail = std::string("/vek/vek.ini").size();  // the log's is as long
  // One slash plus the filler makes kPathSize - 13 characters; the 12 of the tail bring the path
  // to kPathSize - 1, leaving exactly one place for the terminator.
  const std::string fits = "/" + std::string(kPathSize - 2 - tail, 'c');
  const std::string tooLong = fits + "d";
  // The log folder is one character too long while HOME is valid, so the empty result also shows
  // that an absolute value which does not fit is not replaced by the place under HOME.
  Places places = Xdg(Env(kHome, fits.c_str(), tooLong.c_str(), nullptr, nullptr));
  EXPECT_EQ(fits + "/vek/vek.ini", places.settingsPath);
  EXPECT_EQ(static_cast<size_t>(kPathSize - 1), std::string(places.settingsPath).size());
  EXPECT_STREQ("", places.defaultLogPath);
  // The runtime folder is used without a tail, so it alone must be kPathSize characters long to
  // leave no room for the terminator. The cache under HOME does not step in here either.
  const std::string runtime = "/" + std::string(kPathSize - 1, 'r');
  EXPECT_STREQ("", SingleInstanceFolder(Env(kHome, nullptr, nullptr, nullptr, runtime.c_str())).folder);
}

}  // namespace
