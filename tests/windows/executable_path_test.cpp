// The executable's own path, from which VEK.EXE places its files.
#include <gtest/gtest.h>

#include <string>

#include "file_places.h"
#include "platform.h"
#include "test_support.h"

namespace {

TEST(ExecutablePath, NamesThisProgram) {
  char buffer[256];
  int n = ExecutablePath(buffer, sizeof buffer);
  ASSERT_GT(n, 0);
  EXPECT_EQ(static_cast<size_t>(n), std::string(buffer).size());
  EXPECT_NE(std::string::npos, std::string(buffer).find("windows_tests")) << buffer;
  EXPECT_TRUE(test_support::Exists(buffer)) << buffer;
}

TEST(ExecutablePath, TooSmallBufferGivesNothing) {
  char buffer[4] = {'#', '#', '#', '#'};
  EXPECT_EQ(0, ExecutablePath(buffer, sizeof buffer));
  EXPECT_EQ('\0', buffer[0]);
}

// Natively an executable has no extension, so only Windows shows the rule on
// a real path.
TEST(ExecutablePath, PlacesBothFilesBesideThisProgram) {
  char executable[kPathSize];
  ASSERT_GT(ExecutablePath(executable, kPathSize), 0);
  FilePlaces::Places files = FilePlaces::Beside(executable);
  std::string stem = executable;
  ASSERT_GT(stem.size(), 4u);
  EXPECT_EQ(".exe", stem.substr(stem.size() - 4));
  stem.resize(stem.size() - 3);
  EXPECT_EQ(stem + "INI", files.settingsPath);
  EXPECT_EQ(stem + "LOG", files.defaultLogPath);
}

}  // namespace
