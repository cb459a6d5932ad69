// How our INI layer meets a file system that says no: read-only files and
// folders, a full disk, devices and links. These are properties of our own
// write path (a temporary file renamed over the old one), so they run natively
// only; the Windows functions write in place and are theirs to answer for.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "profile.h"
#include "test_support.h"

namespace {

using test_support::HandOver;
using test_support::kNobody;
using test_support::Outcome;
using test_support::ReadBytes;
using test_support::RunUnprivileged;
using test_support::ScratchDir;
using test_support::WriteBytes;

std::string Read(const char* key, const char* fallback, const std::string& path) {
  char buffer[256];
  ProfileReadString("VEK", key, fallback, buffer, sizeof buffer, path.c_str());
  return buffer;
}

bool Write(const char* key, const char* value, const std::string& path) {
  return ProfileWriteString("VEK", key, value, path.c_str());
}

mode_t Mode(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

const char kOriginal[] = "; hand-made\n[VEK]\nSilent=1\nMinutes=30\n";

struct PermissionCase {
  const char* name;
  bool fileExists;
  mode_t fileMode;
  mode_t folderMode;
  bool writes;
};

class WritePermission : public ::testing::TestWithParam<PermissionCase> {};

TEST_P(WritePermission, FailsCleanlyWhereTheBitsSayNo) {
  const PermissionCase& c = GetParam();
  ScratchDir folder;
  const std::string path = folder.File("vek.ini");
  HandOver(folder.path());
  if (c.fileExists) {
    WriteBytes(path, kOriginal);
    HandOver(path);
    chmod(path.c_str(), c.fileMode);
  }
  chmod(folder.path().c_str(), c.folderMode);

  Outcome outcome = RunUnprivileged([&] { return Write("Minutes", "45", path); });
  ASSERT_NE(Outcome::CouldNotDropRoot, outcome);
  chmod(folder.path().c_str(), 0700);

  EXPECT_EQ(c.writes, outcome == Outcome::True);
  std::vector<std::string> expectedNames;
  if (c.fileExists || c.writes) expectedNames.push_back("vek.ini");
  EXPECT_EQ(expectedNames, folder.Names()) << "no temporary file is left behind";
  if (c.writes) {
    EXPECT_EQ("45", Read("Minutes", "x", path));
    if (c.fileExists) {
      EXPECT_EQ(c.fileMode, Mode(path));
    }
  } else if (c.fileExists) {
    EXPECT_EQ(c.fileMode, Mode(path));
    chmod(path.c_str(), 0600);  // so that we may look, root or not
    EXPECT_EQ(kOriginal, ReadBytes(path));
  }
}

const PermissionCase kPermissionCases[] = {
    {"WritableFileAndFolder", true, 0644, 0755, true},
    {"NewFileInWritableFolder", false, 0, 0755, true},
    {"ReadOnlyFile", true, 0444, 0755, false},
    {"NeitherReadableNorWritable", true, 0000, 0755, false},
    {"ReadOnlyFolder", true, 0644, 0555, false},
    {"NewFileInReadOnlyFolder", false, 0, 0555, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, WritePermission, ::testing::ValuesIn(kPermissionCases),
                         [](const ::testing::TestParamInfo<PermissionCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ReadOnlySettings, StillRead) {
  ScratchDir folder;
  const std::string path = folder.File("vek.ini");
  WriteBytes(path, kOriginal);
  HandOver(folder.path());
  HandOver(path);
  chmod(path.c_str(), 0444);
  Outcome outcome = RunUnprivileged([&] {
    return Read("Minutes", "x", path) == "30" && ProfileReadInt("VEK", "Silent", 0, path.c_str()) == 1;
  });
  EXPECT_EQ(Outcome::True, outcome);
}

TEST(UnreadableSettings, ReadAsDefaults) {
  ScratchDir folder;
  const std::string path = folder.File("vek.ini");
  WriteBytes(path, kOriginal);
  HandOver(folder.path());
  HandOver(path);
  chmod(path.c_str(), 0000);
  Outcome outcome = RunUnprivileged([&] {
    return Read("Minutes", "60", path) == "60" && ProfileReadInt("VEK", "Silent", 0, path.c_str()) == 0;
  });
  EXPECT_EQ(Outcome::True, outcome);
}

class UmaskScope {
 public:
  explicit UmaskScope(mode_t mask) : old_(umask(mask)) {}
  ~UmaskScope() { umask(old_); }

 private:
  mode_t old_;
};

TEST(WriteKeeps, PermissionBitsWhateverTheUmask) {
  ScratchDir folder;
  const std::string path = folder.File("vek.ini");
  WriteBytes(path, kOriginal);
  chmod(path.c_str(), 0664);
  UmaskScope mask(077);
  ASSERT_TRUE(Write("Minutes", "45", path));
  EXPECT_EQ(0664u, Mode(path));
}

TEST(WriteKeeps, NewFileFollowsTheUmask) {
  ScratchDir folder;
  const std::string path = folder.File("vek.ini");
  UmaskScope mask(022);
  ASSERT_TRUE(Write("Minutes", "45", path));
  EXPECT_EQ(0644u, Mode(path));
}

TEST(WriteKeeps, OwnerWhenRootWritesSomeoneElsesFile) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can write another user's file";
  ScratchDir folder;
  const std::string path = folder.File("vek.ini");
  WriteBytes(path, kOriginal);
  HandOver(path);
  ASSERT_TRUE(Write("Minutes", "45", path));
  struct stat info;
  ASSERT_EQ(0, stat(path.c_str(), &info));
  EXPECT_EQ(kNobody, info.st_uid);
  EXPECT_EQ(kNobody, info.st_gid);
}

TEST(WriteKeeps, SymbolicLinkPointingAtTheFile) {
  ScratchDir folder;
  const std::string real = folder.File("real.ini");
  const std::string link = folder.File("vek.ini");
  WriteBytes(real, kOriginal);
  ASSERT_EQ(0, symlink(real.c_str(), link.c_str()));
  ASSERT_TRUE(Write("Minutes", "45", link));
  struct stat info;
  ASSERT_EQ(0, lstat(link.c_str(), &info));
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ("45", Read("Minutes", "x", real));
}

// A write that dies halfway (here: the file-size limit, as a full disk would)
// must leave the old text whole.
TEST(FailedWrite, HalfwayLeavesTheOldFileWhole) {
  ScratchDir folder;
  const std::string path = folder.File("vek.ini");
  std::string original = kOriginal;
  for (int i = 0; i < 100; ++i) original += "Key" + std::to_string(i) + "=some value\n";
  WriteBytes(path, original);

  pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(Write("Minutes", "45", path) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(1, WEXITSTATUS(status)) << "the failure is reported";
  EXPECT_EQ(original, ReadBytes(path));
  EXPECT_EQ(std::vector<std::string>{"vek.ini"}, folder.Names());
}

// A reader that opened the file before a write sees the old text complete:
// the new text arrives as a new file, never over the old bytes.
TEST(Write, ReplacesTheFileInOneStep) {
  ScratchDir folder;
  const std::string path = folder.File("vek.ini");
  WriteBytes(path, kOriginal);
  int reader = open(path.c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(Write("Minutes", "45", path));
  char buffer[256] = {};
  ssize_t n = read(reader, buffer, sizeof buffer - 1);
  close(reader);
  EXPECT_EQ(kOriginal, std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0));
  EXPECT_EQ("45", Read("Minutes", "x", path));
}

// Devices are never parsed nor replaced: /dev/full fails every write, and a
// rename over /dev/null by root would take the device away from everyone.
TEST(NotAFile, DevicesAreLeftAlone) {
  for (const char* device : {"/dev/full", "/dev/null", "/dev/zero"}) {
    SCOPED_TRACE(device);
    struct stat before;
    if (stat(device, &before) != 0) continue;
    EXPECT_EQ("60", Read("Minutes", "60", device));
    EXPECT_FALSE(Write("Minutes", "45", device));
    struct stat after;
    ASSERT_EQ(0, stat(device, &after));
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(before.st_rdev, after.st_rdev);
  }
}

TEST(NotAFile, FifoNeitherBlocksNorIsReplaced) {
  ScratchDir folder;
  const std::string path = folder.File("vek.ini");
  ASSERT_EQ(0, mkfifo(path.c_str(), 0644));
  EXPECT_EQ("60", Read("Minutes", "60", path));
  EXPECT_FALSE(Write("Minutes", "45", path));
  struct stat info;
  ASSERT_EQ(0, lstat(path.c_str(), &info));
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST(NotAFile, Folder) {
  ScratchDir folder;
  EXPECT_EQ("60", Read("Minutes", "60", folder.path()));
  EXPECT_FALSE(Write("Minutes", "45", folder.path()));
}

int OpenDescriptors() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir) != nullptr) ++count;
    closedir(dir);
  }
  return count;
}

TEST(Nothing, IsHeldOpenBetweenCalls) {
  ScratchDir folder;
  const std::string path = folder.File("vek.ini");
  const int before = OpenDescriptors();
  Write("Minutes", "45", path);
  Write("Minutes", "45", path);  // unchanged
  Read("Minutes", "x", path);
  ProfileReadInt("VEK", "Silent", 0, path.c_str());
  Write("Minutes", "1", folder.File("missing/v.ini"));
  Write("Minutes", "1", "/dev/full");
  EXPECT_EQ(before, OpenDescriptors());
}

TEST(Write, RefusesWhatTheWindowsFunctionsWouldDelete) {
  ScratchDir folder;
  const std::string path = folder.File("vek.ini");
  WriteBytes(path, kOriginal);
  EXPECT_FALSE(ProfileWriteString("VEK", "Minutes", nullptr, path.c_str()));
  EXPECT_FALSE(ProfileWriteString("VEK", nullptr, "1", path.c_str()));
  EXPECT_FALSE(ProfileWriteString("VEK", "  ", "1", path.c_str()));
  EXPECT_EQ(kOriginal, ReadBytes(path));
}

}  // namespace
#endif  // _WIN32
