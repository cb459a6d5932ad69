#include "test_support.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <sys/stat.h>
#include <utime.h>

#ifdef _WIN32
#include <windows.h>
#endif

#ifndef _WIN32
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace test_support {

void SetEnvironment(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  if (value.empty()) {
    unsetenv(name);
  } else {
    setenv(name, value.c_str(), 1);
  }
#endif
}

namespace fs = std::filesystem;

namespace {

// Gives back the owner's rights first, so that read-only files and folders
// go too (on Windows this clears the read-only attribute). Links are removed
// as links; what they point at is left alone.
void RemoveTree(const fs::path& path) {
  std::error_code ignored;
  fs::file_status status = fs::symlink_status(path, ignored);
  if (fs::is_symlink(status)) {
    fs::remove(path, ignored);
    return;
  }
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
  if (fs::is_directory(status)) {
    for (fs::directory_iterator entry(path, ignored), end; entry != end; entry.increment(ignored)) {
      RemoveTree(entry->path());
    }
  }
  fs::remove(path, ignored);
}

}  // namespace

ScratchDir::ScratchDir() {
  // The counter keeps names apart within a run even where a name is free
  // again: Wine's profile functions remember files by name.
  static unsigned counter = 0;
  std::random_device random;
  const fs::path base = fs::temp_directory_path();
  for (;;) {
    fs::path candidate =
        base / ("vek-test-" + std::to_string(random()) + "-" + std::to_string(counter++));
    if (fs::create_directory(candidate)) {
      path_ = candidate.string();
      break;
    }
  }
#ifndef _WIN32
  fs::permissions(path_, fs::perms::owner_all);  // private, as a temporary folder should be
#endif
}

ScratchDir::~ScratchDir() { RemoveTree(path_); }

std::string ScratchDir::File(const std::string& name) const {
  return (fs::path(path_) / name).string();
}

std::vector<std::string> ScratchDir::Names() const {
  std::vector<std::string> names;
  std::error_code ignored;
  for (fs::directory_iterator entry(path_, ignored), end; entry != end; entry.increment(ignored)) {
    names.push_back(entry->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

long long ModificationTime(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_mtime) : -1;
}

void BackdateFile(const std::string& path) {
  utimbuf times{};
  times.actime = 1000000000;
  times.modtime = 1000000000;
  utime(path.c_str(), &times);
}

void SetTimeZone(const char* tz) {
#ifdef _WIN32
  _putenv_s("TZ", tz);
  _tzset();
#else
  setenv("TZ", tz, 1);
  tzset();
#endif
}

std::int64_t UtcSeconds(int year, int month, int day, int hour, int minute, int second) {
  // Days from the civil date, proleptic Gregorian calendar.
  int y = year - (month <= 2 ? 1 : 0);
  int era = (y >= 0 ? y : y - 399) / 400;
  int yearOfEra = y - era * 400;
  int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  std::int64_t days = static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468;
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

#ifdef _WIN32
namespace {
constexpr const char* kReadyVariable = "VEK_CHILD_READY";
}  // namespace

bool KilledDuringChild(const std::string& filter, int delayMs) {
  static int count = 0;
  char exe[MAX_PATH];
  if (GetModuleFileNameA(nullptr, exe, MAX_PATH) == 0) return false;
  std::string event = "vek-child-" + std::to_string(GetCurrentProcessId()) + "-" +
                      std::to_string(count++);
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, event.c_str());
  SetEnvironmentVariableA(kReadyVariable, event.c_str());
  std::string command = "\"" + std::string(exe) + "\" --gtest_filter=" + filter;
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE quiet = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                             nullptr);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = quiet;
  startup.hStdError = quiet;
  PROCESS_INFORMATION child = {};
  bool started = CreateProcessA(exe, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                &startup, &child) != FALSE;
  SetEnvironmentVariableA(kReadyVariable, nullptr);
  DWORD code = 0;
  if (started) {
    // A child that ends without saying so (it skipped its test) is not
    // waited for; one that starts slowly on a loaded machine is.
    HANDLE either[] = {ready, child.hProcess};
    if (WaitForMultipleObjects(2, either, FALSE, 60000) == WAIT_OBJECT_0) {
      Sleep(static_cast<DWORD>(delayMs));
    }
    TerminateProcess(child.hProcess, 99);
    // Until the child is gone for certain: a check made while it still ran
    // would race its writes.
    WaitForSingleObject(child.hProcess, INFINITE);
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
  }
  CloseHandle(quiet);
  CloseHandle(ready);
  return started && code == 99;
}

bool ChildWorkBegins() {
  char name[128];
  if (GetEnvironmentVariableA(kReadyVariable, name, sizeof name) == 0) return false;
  HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, name);
  if (ready == nullptr) return false;
  SetEvent(ready);
  CloseHandle(ready);
  return true;
}
#endif

#ifndef _WIN32
Outcome RunUnprivileged(const std::function<bool()>& check) {
  if (geteuid() != 0) return check() ? Outcome::True : Outcome::False;
  pid_t child = fork();
  if (child == 0) {
    // Root's supplementary groups would still open files of group root.
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    return Outcome::CouldNotDropRoot;
  }
  switch (WEXITSTATUS(status)) {
    case 0: return Outcome::True;
    case 1: return Outcome::False;
    default: return Outcome::CouldNotDropRoot;
  }
}

bool KilledDuring(const std::function<void()>& work, int delayMicroseconds) {
  int ready[2];
  if (pipe(ready) != 0) return false;
  pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    char go = 1;
    // Tell the parent the work starts now, so the delay counts from here
    // and not from the fork.
    if (write(ready[1], &go, 1) != 1) _exit(2);
    work();
    _exit(0);
  }
  close(ready[1]);
  char go = 0;
  bool started = child > 0 && read(ready[0], &go, 1) == 1;
  close(ready[0]);
  if (child < 0) return false;
  if (started) {
    struct timespec pause = {delayMicroseconds / 1000000, (delayMicroseconds % 1000000) * 1000L};
    nanosleep(&pause, nullptr);
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void HandOver(const std::string& path) {
  if (geteuid() == 0) {
    int ignored = chown(path.c_str(), kNobody, kNobody);
    (void)ignored;
  }
}
#endif

}  // namespace test_support
