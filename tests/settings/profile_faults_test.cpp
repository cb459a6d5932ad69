// How our INI layer meets a file system that says no: read-only files and
// folders, a full disk, devices, links, a file another program holds open.
// These are properties of our own write path (a temporary file put over the
// old one), one file side per system: POSIX first, then Windows (under Wine).
#ifndef _WIN32
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <random>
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

bool WriteKey(const char* key, const char* value, const std::string& path) {
  return ProfileWriteString("VEK", key, value, path.c_str());
}

mode_t Mode(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

const char kOriginal[] = "; hand-made\n[VEK]\nSilent=1\nMinutes=30\n";

// A fresh folder and the settings file's path in it, for every case.
class SettingsFolder : public ::testing::Test {
 protected:
  void WriteOriginal() { WriteBytes(path_, kOriginal); }

  // For the checks run without root's privileges: folder and file belong to
  // whoever runs them, the file with the given bits.
  void HandOverOriginal(mode_t mode) {
    HandOver(folder_.path());
    WriteOriginal();
    HandOver(path_);
    chmod(path_.c_str(), mode);
  }

  ScratchDir folder_;
  const std::string path_ = folder_.File("vek.ini");
};

struct PermissionCase {
  const char* name;
  bool fileExists;
  mode_t fileMode;
  mode_t folderMode;
  bool writes;
};

class WritePermission : public SettingsFolder,
                        public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(WritePermission, FailsCleanlyWhereTheBitsSayNo) {
  const PermissionCase& c = GetParam();
  if (c.fileExists) {
    HandOverOriginal(c.fileMode);
  } else {
    HandOver(folder_.path());
  }
  chmod(folder_.path().c_str(), c.folderMode);

  Outcome outcome = RunUnprivileged([&] { return WriteKey("Minutes", "45", path_); });
  ASSERT_NE(Outcome::CouldNotDropRoot, outcome);
  chmod(folder_.path().c_str(), 0700);

  EXPECT_EQ(c.writes, outcome == Outcome::True);
  std::vector<std::string> expectedNames;
  if (c.fileExists || c.writes) expectedNames.push_back("vek.ini");
  EXPECT_EQ(expectedNames, folder_.Names()) << "no temporary file is left behind";
  if (c.writes) {
    EXPECT_EQ("45", Read("Minutes", "x", path_));
    if (c.fileExists) {
      EXPECT_EQ(c.fileMode, Mode(path_));
    }
  } else if (c.fileExists) {
    EXPECT_EQ(c.fileMode, Mode(path_));
    chmod(path_.c_str(), 0600);  // so that we may look, root or not
    EXPECT_EQ(kOriginal, ReadBytes(path_));
  }
}

const PermissionCase kPermissionCases[] = {
    {"WritableFileAndFolder", true, 0644, 0755, true},
    {"NewFileInWritableFolder", false, 0, 0755, true},
    {"ReadOnlyFile", true, 0444, 0755, false},
    {"NeitherReadableNorWritable", true, 0000, 0755, false},
    // A locked-down folder with a writable file: rewritten in place, as the
    // Windows functions do.
    {"ReadOnlyFolderWritableFile", true, 0644, 0555, true},
    {"ReadOnlyFolderReadOnlyFile", true, 0444, 0555, false},
    {"NewFileInReadOnlyFolder", false, 0, 0555, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, WritePermission, ::testing::ValuesIn(kPermissionCases),
                         [](const ::testing::TestParamInfo<PermissionCase>& info) {
                           return std::string(info.param.name);
                         });

// What a read gives where the bits allow reading or not: the file's values,
// or the defaults as if the file were missing.
struct ReadPermissionCase {
  const char* name;
  mode_t fileMode;
  const char* minutes;
  int silent;
};

class ReadPermission : public SettingsFolder,
                       public ::testing::WithParamInterface<ReadPermissionCase> {};

TEST_P(ReadPermission, ReadsWhatTheBitsAllow) {
  const ReadPermissionCase& c = GetParam();
  HandOverOriginal(c.fileMode);
  Outcome outcome = RunUnprivileged([&] {
    return Read("Minutes", "60", path_) == c.minutes &&
           ProfileReadInt("VEK", "Silent", 0, path_.c_str()) == c.silent;
  });
  EXPECT_EQ(Outcome::True, outcome);
}

const ReadPermissionCase kReadPermissionCases[] = {
    {"ReadOnlyStillRead", 0444, "30", 1},
    {"UnreadableReadAsDefaults", 0000, "60", 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReadPermission, ::testing::ValuesIn(kReadPermissionCases),
                         [](const ::testing::TestParamInfo<ReadPermissionCase>& info) {
                           return std::string(info.param.name);
                         });

class UmaskScope {
 public:
  explicit UmaskScope(mode_t mask) : old_(umask(mask)) {}
  ~UmaskScope() { umask(old_); }

 private:
  mode_t old_;
};

using WriteKeeps = SettingsFolder;

TEST_F(WriteKeeps, PermissionBitsWhateverTheUmask) {
  WriteOriginal();
  chmod(path_.c_str(), 0664);
  UmaskScope mask(077);
  ASSERT_TRUE(WriteKey("Minutes", "45", path_));
  EXPECT_EQ(0664u, Mode(path_));
}

// The settings file holds the recent answers: a new one is the user's alone,
// whatever a permissive umask would allow.
TEST_F(WriteKeeps, NewFileIsPrivate) {
  UmaskScope mask(0);
  ASSERT_TRUE(WriteKey("Minutes", "45", path_));
  EXPECT_EQ(0600u, Mode(path_));
}

TEST_F(WriteKeeps, OwnerWhenRootWritesSomeoneElsesFile) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can write another user's file";
  WriteOriginal();
  HandOver(path_);
  ASSERT_TRUE(WriteKey("Minutes", "45", path_));
  struct stat info;
  ASSERT_EQ(0, stat(path_.c_str(), &info));
  EXPECT_EQ(kNobody, info.st_uid);
  EXPECT_EQ(kNobody, info.st_gid);
}

TEST_F(WriteKeeps, SymbolicLinkPointingAtTheFile) {
  const std::string real = folder_.File("real.ini");
  WriteBytes(real, kOriginal);
  ASSERT_EQ(0, symlink(real.c_str(), path_.c_str()));
  ASSERT_TRUE(WriteKey("Minutes", "45", path_));
  struct stat info;
  ASSERT_EQ(0, lstat(path_.c_str(), &info));
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ("45", Read("Minutes", "x", real));
}

using FailedWrite = SettingsFolder;

// A write that dies halfway (here: the file-size limit, as a full disk would)
// must leave the old text whole.
TEST_F(FailedWrite, HalfwayLeavesTheOldFileWhole) {
  std::string original = kOriginal;
  for (int i = 0; i < 100; ++i) original += "Key" + std::to_string(i) + "=some value\n";
  WriteBytes(path_, original);

  pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(WriteKey("Minutes", "45", path_) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(1, WEXITSTATUS(status)) << "the failure is reported";
  EXPECT_EQ(original, ReadBytes(path_));
  EXPECT_EQ(std::vector<std::string>{"vek.ini"}, folder_.Names());
}

using Write = SettingsFolder;

// A reader that opened the file before a write sees the old text complete:
// the new text arrives as a new file, never over the old bytes.
TEST_F(Write, ReplacesTheFileInOneStep) {
  WriteOriginal();
  int reader = open(path_.c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(WriteKey("Minutes", "45", path_));
  char buffer[256] = {};
  ssize_t n = read(reader, buffer, sizeof buffer - 1);
  close(reader);
  EXPECT_EQ(kOriginal, std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0));
  EXPECT_EQ("45", Read("Minutes", "x", path_));
}

using NotAFile = SettingsFolder;

// Devices are never parsed nor replaced: /dev/full fails every write, and a
// rename over /dev/null by root would take the device away from everyone.
TEST_F(NotAFile, DevicesAreLeftAlone) {
  for (const char* device : {"/dev/full", "/dev/null", "/dev/zero"}) {
    SCOPED_TRACE(device);
    struct stat before;
    if (stat(device, &before) != 0) continue;
    EXPECT_EQ("60", Read("Minutes", "60", device));
    EXPECT_FALSE(WriteKey("Minutes", "45", device));
    struct stat after;
    ASSERT_EQ(0, stat(device, &after));
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(before.st_rdev, after.st_rdev);
  }
}

TEST_F(NotAFile, FifoNeitherBlocksNorIsReplaced) {
  ASSERT_EQ(0, mkfifo(path_.c_str(), 0644));
  EXPECT_EQ("60", Read("Minutes", "60", path_));
  EXPECT_FALSE(WriteKey("Minutes", "45", path_));
  struct stat info;
  ASSERT_EQ(0, lstat(path_.c_str(), &info));
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(NotAFile, Folder) {
  EXPECT_EQ("60", Read("Minutes", "60", folder_.path()));
  EXPECT_FALSE(WriteKey("Minutes", "45", folder_.path()));
}

int OpenDescriptors() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir) != nullptr) ++count;
    closedir(dir);
  }
  return count;
}

using Nothing = SettingsFolder;

TEST_F(Nothing, IsHeldOpenBetweenCalls) {
  const int before = OpenDescriptors();
  WriteKey("Minutes", "45", path_);
  WriteKey("Minutes", "45", path_);  // unchanged
  Read("Minutes", "x", path_);
  ProfileReadInt("VEK", "Silent", 0, path_.c_str());
  WriteKey("Minutes", "1", folder_.File("missing/v.ini"));
  WriteKey("Minutes", "1", "/dev/full");
  EXPECT_EQ(before, OpenDescriptors());
}

TEST_F(Write, RefusesWhatTheWindowsFunctionsWouldDelete) {
  WriteOriginal();
  EXPECT_FALSE(ProfileWriteString("VEK", "Minutes", nullptr, path_.c_str()));
  EXPECT_FALSE(ProfileWriteString("VEK", nullptr, "1", path_.c_str()));
  EXPECT_FALSE(ProfileWriteString("VEK", "  ", "1", path_.c_str()));
  EXPECT_EQ(kOriginal, ReadBytes(path_));
}

// A writer killed at any moment (a crash, a power cut) leaves the file with
// either its complete old or its complete new text, and the temporary file of
// a killed write is gone after the next write.
TEST_F(SettingsFolder, KillDuringWriteLeavesOldOrNewText) {
  std::string body;
  for (int i = 0; i < 300; ++i) body += "Key" + std::to_string(i) + "=" + std::string(40, 'v') + "\r\n";
  const std::string valueA(2000, 'a'), valueB(2000, 'b');
  const std::string textA = "[VEK]\r\n" + body + "Minutes=" + valueA + "\r\n";
  const std::string textB = "[VEK]\r\n" + body + "Minutes=" + valueB + "\r\n";
  std::mt19937 random(1222);
  // Where the kills land depends on the machine's load: the runs go on,
  // within a bound, until some came between a temporary file and its rename.
  constexpr int kRuns = 200, kMostRuns = 1000;
  int run = 0, killedInside = 0;
  for (; run < kMostRuns && (run < kRuns || killedInside == 0); ++run) {
    WriteBytes(path_, textA);
    int delay = std::uniform_int_distribution<int>(0, 3000)(random);
    bool killed = test_support::KilledDuring(
        [&] {
          for (int i = 0;; ++i) WriteKey("Minutes", (i % 2 == 0 ? valueB : valueA).c_str(), path_);
        },
        delay);
    ASSERT_TRUE(killed);
    std::string after = ReadBytes(path_);
    ASSERT_TRUE(after == textA || after == textB) << "torn file after " << delay << " us";
    if (folder_.Names().size() > 1) ++killedInside;
    ASSERT_TRUE(WriteKey("Silent", "0", path_));
    ASSERT_EQ(folder_.Names(), std::vector<std::string>{"vek.ini"}) << "leftover not removed";
  }
  std::printf("runs: %d, kills between a temporary file and its rename: %d\n", run,
              killedInside);
  // Some kills must have caught a write between its temporary file and the
  // rename, or the cleanup was never tried.
  EXPECT_GT(killedInside, 0);
}

}  // namespace
#endif  // _WIN32

#ifdef _WIN32
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "profile.h"
#include "test_support.h"

namespace {

using test_support::ReadBytes;
using test_support::ScratchDir;
using test_support::WriteBytes;

const char kOriginal[] = "; hand-made\r\n[VEK]\r\nSilent=1\r\nMinutes=30\r\n";

std::string Read(const char* key, const char* fallback, const std::string& path) {
  char buffer[256];
  ProfileReadString("VEK", key, fallback, buffer, sizeof buffer, path.c_str());
  return buffer;
}

bool WriteKey(const char* key, const char* value, const std::string& path) {
  return ProfileWriteString("VEK", key, value, path.c_str());
}

class WindowsFile : public ::testing::Test {
 protected:
  void SetUp() override { WriteBytes(path_, kOriginal); }
  HANDLE Hold(DWORD share) const {
    return CreateFileA(path_.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  const std::vector<std::string> justTheFile_ = {"vek.ini"};
  ScratchDir folder_;
  const std::string path_ = folder_.File("vek.ini");
};

TEST_F(WindowsFile, ReadOnlyFileIsReadButNotWritten) {
  ASSERT_TRUE(SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ("30", Read("Minutes", "x", path_));
  EXPECT_FALSE(WriteKey("Minutes", "45", path_));
  SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(kOriginal, ReadBytes(path_));
  EXPECT_EQ(justTheFile_, folder_.Names()) << "no temporary file is left behind";
}

// An editor or a backup reading the file: it cannot be replaced while open
// (under Wine not even with FILE_SHARE_DELETE), so it is written in place.
TEST_F(WindowsFile, HeldOpenForReadingIsStillWritten) {
  HANDLE reader = Hold(FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_NE(INVALID_HANDLE_VALUE, reader);
  EXPECT_TRUE(WriteKey("Minutes", "45", path_));
  CloseHandle(reader);
  EXPECT_EQ("45", Read("Minutes", "x", path_));
  EXPECT_EQ("1", Read("Silent", "x", path_));
  EXPECT_EQ(justTheFile_, folder_.Names());
}

// A program that shares nothing: the write fails and changes nothing.
TEST_F(WindowsFile, HeldOpenExclusivelyIsLeftAlone) {
  HANDLE owner = Hold(0);
  ASSERT_NE(INVALID_HANDLE_VALUE, owner);
  EXPECT_FALSE(WriteKey("Minutes", "45", path_));
  EXPECT_EQ("60", Read("Minutes", "60", path_)) << "unreadable reads as the defaults";
  CloseHandle(owner);
  EXPECT_EQ(kOriginal, ReadBytes(path_));
  EXPECT_EQ(justTheFile_, folder_.Names());
}

TEST_F(WindowsFile, HiddenFileStaysHidden) {
  ASSERT_TRUE(SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(WriteKey("Minutes", "45", path_));
  EXPECT_EQ("45", Read("Minutes", "x", path_));
  EXPECT_NE(0u, GetFileAttributesA(path_.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

TEST_F(WindowsFile, DevicesAndFoldersAreLeftAlone) {
  for (const std::string& path : {std::string("NUL"), std::string("C:\\NUL"), folder_.path()}) {
    SCOPED_TRACE(path);
    EXPECT_EQ("60", Read("Minutes", "60", path));
    EXPECT_FALSE(WriteKey("Minutes", "45", path));
  }
  EXPECT_EQ(kOriginal, ReadBytes(path_));
}

// A writer killed between making its temporary file and the replace leaves
// it; the next write removes it once that writer is gone, and never a file
// that is not one of ours.
TEST_F(WindowsFile, LeftoverOfAWriterThatIsGoneIsRemoved) {
  const std::string gone = path_ + ".4000000000-7.tmp";  // no such process
  const std::string mine = path_ + "." + std::to_string(GetCurrentProcessId()) + "-99.tmp";
  const std::string others[] = {path_ + ".bak", path_ + ".12-x.tmp", folder_.File("other.ini.5-1.tmp")};
  for (const std::string& file : {gone, mine}) WriteBytes(file, "half");
  for (const std::string& file : others) WriteBytes(file, "keep");
  ASSERT_TRUE(WriteKey("Minutes", "45", path_));
  EXPECT_FALSE(test_support::Exists(gone));
  EXPECT_TRUE(test_support::Exists(mine)) << "a write of this process may be under way";
  for (const std::string& file : others) EXPECT_EQ("keep", ReadBytes(file)) << file;
  EXPECT_EQ("45", Read("Minutes", "x", path_));
}

}  // namespace
#endif  // _WIN32
