// Where vek-report looks when no log is named: the Windows rule (the diary
// program beside vek-report.exe, whatever it is called) on a scratch
// folder, natively and under Wine; the XDG rule through the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "log_location.h"
#include "test_support.h"

namespace {

using test_support::ScratchDir;
using test_support::WriteBytes;

struct BesideCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // name, bytes
  const char* settings;  // expected, in the folder; "" for an error
  const char* log;       // in the folder unless it starts with '!'
  const char* error;     // a part of the message
};

const std::string kDiary = "[VEK]\r\nSilent=0\r\nMinutes=30\r\n";

const BesideCase kBesideCases[] = {
    {"NothingYet", {}, "VEK.INI", "VEK.LOG", ""},
    {"AsShipped", {{"VEK.EXE", ""}, {"VEK.INI", kDiary}}, "VEK.INI", "VEK.LOG", ""},
    {"RenamedProgram", {{"Diary.exe", ""}, {"Diary.INI", kDiary}}, "Diary.INI", "Diary.LOG", ""},
    // The settings the renamed program left, not a VEK.INI whose program is gone.
    {"RenamedBesideAnOldIni",
     {{"Diary.exe", ""}, {"Diary.INI", kDiary}, {"VEK.INI", kDiary}},
     "Diary.INI", "Diary.LOG", ""},
    {"RenamedWithItsLogFile",
     {{"Zeit 2.exe", ""}, {"Zeit 2.INI", kDiary + "LogFile=!elsewhere.log\r\n"}},
     "Zeit 2.INI", "!elsewhere.log", ""},
    // Another program's settings beside its own .EXE are no diary's.
    {"OtherProgramsIgnored",
     {{"editor.exe", ""}, {"editor.INI", "[Editor]\r\nMinutes=5\r\n"}, {"VEK.EXE", ""},
      {"VEK.INI", kDiary}},
     "VEK.INI", "VEK.LOG", ""},
    {"ItsOwnSettingsAreNoDiary", {{"vek-report.INI", kDiary}}, "VEK.INI", "VEK.LOG", ""},
    {"TwoDiaries",
     {{"Diary.exe", ""}, {"Diary.INI", kDiary}, {"VEK.EXE", ""}, {"VEK.INI", kDiary}},
     "", "", "several diary programs"},
};

class BesideProgram_ : public ::testing::TestWithParam<BesideCase> {};

TEST_P(BesideProgram_, FindsTheDiaryProgramsFiles) {
  const BesideCase& c = GetParam();
  ScratchDir dir;
  auto inFolder = [&](const std::string& name) { return dir.File(name); };
  auto expand = [&](std::string bytes) {
    std::string::size_type mark = bytes.find('!');
    if (mark != std::string::npos) bytes.replace(mark, 1, inFolder(""));
    return bytes;
  };
  WriteBytes(inFolder("vek-report.exe"), "");
  for (const auto& file : c.files) WriteBytes(inFolder(file.first), expand(file.second));

  LogLocation::Found found;
  std::string error;
  bool ok = LogLocation::BesideProgram(inFolder("vek-report.exe"), &found, &error);
  if (c.settings[0] == '\0') {
    EXPECT_FALSE(ok);
    EXPECT_NE(std::string::npos, error.find(c.error)) << error;
    return;
  }
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(inFolder(c.settings), found.settings);
  EXPECT_EQ(c.log[0] == '!' ? inFolder(c.log + 1) : inFolder(c.log), found.log);
}

INSTANTIATE_TEST_SUITE_P(Cases, BesideProgram_, ::testing::ValuesIn(kBesideCases),
                         [](const ::testing::TestParamInfo<BesideCase>& info) {
                           return std::string(info.param.name);
                         });

#ifndef _WIN32
// The same places as vek takes (FilePlaces): a relative or empty XDG value
// is ignored for the default under HOME; without HOME, no place is known.
TEST(DefaultPlaces, FollowTheXdgRules) {
  struct Case {
    const char* home;
    const char* config;
    const char* data;
    const char* settings;  // "" for an error
    const char* log;
  };
  const Case cases[] = {
      {"/h", nullptr, nullptr, "/h/.config/vek/vek.ini", "/h/.local/share/vek/vek.log"},
      {"/h", "conf", "data", "/h/.config/vek/vek.ini", "/h/.local/share/vek/vek.log"},
      {"/h", "", "", "/h/.config/vek/vek.ini", "/h/.local/share/vek/vek.log"},
      {"/h", "/c", "/d", "/c/vek/vek.ini", "/d/vek/vek.log"},
      {nullptr, nullptr, "/d", "", "/d/vek/vek.log"},
      {nullptr, nullptr, nullptr, "", ""},
      {"relative", nullptr, nullptr, "", ""},
  };
  auto put = [](const char* name, const char* value) {
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  };
  const char* home = std::getenv("HOME");
  const std::string saved = home != nullptr ? home : "";
  for (const Case& c : cases) {
    put("HOME", c.home);
    put("XDG_CONFIG_HOME", c.config);
    put("XDG_DATA_HOME", c.data);
    LogLocation::Found found;
    std::string error;
    bool ok = LogLocation::Default(&found, &error);
    SCOPED_TRACE(std::string(c.home ? c.home : "(no HOME)") + " " + (c.data ? c.data : "-"));
    EXPECT_EQ(c.log[0] != '\0', ok) << error;
    EXPECT_EQ(c.settings, found.settings);
    EXPECT_EQ(c.log, found.log);
    if (!ok) {
      EXPECT_NE(std::string::npos, error.find("HOME")) << error;
    }
  }
  put("HOME", home != nullptr ? saved.c_str() : nullptr);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DATA_HOME");
}
#endif

}  // namespace
