// Helpers shared by the unit tests: scratch folders, file bytes and times,
// time zones, calendar moments, and checks run without root's privileges.
// Works natively and under Wine (C:\... paths there, /tmp/... here).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/types.h>
#endif

namespace test_support {

// A fresh folder, removed again with all it holds when the object goes, even
// where a test made files or folders in it read-only.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const;
  // The names in the folder, sorted, for checking that no temporary file was
  // left behind.
  std::vector<std::string> Names() const;

 private:
  std::string path_;
};

std::string ReadBytes(const std::string& path);  // empty when missing
void WriteBytes(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);

// Whole seconds, -1 when the file is missing.
long long ModificationTime(const std::string& path);
// Puts the file's modification time far in the past, so a rewrite shows.
void BackdateFile(const std::string& path);

// Sets the process's time zone (a POSIX TZ value) for the C runtime.
void SetTimeZone(const char* tz);
// A time zone a wrong conversion shows in: one hour east, with summer time.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

// Seconds since 1970 of a UTC calendar moment.
std::int64_t UtcSeconds(int year, int month, int day, int hour, int minute, int second);

#ifdef _WIN32
// The kill loop where there is no fork: runs this test program again with
// only the test named by `filter`, and ends it with TerminateProcess
// `delayMs` after the child said its work begins (ChildWorkBegins), as a
// crash would. True when the kill came before the child had finished.
bool KilledDuringChild(const std::string& filter, int delayMs);
// In such a child: tells the parent the work starts now. False when this
// program was not started as such a child.
bool ChildWorkBegins();
#endif

// Sets an environment variable, or unsets it when `value` is empty.
void SetEnvironment(const char* name, const std::string& value);

#ifndef _WIN32
// Checks that permission bits must decide. Root may write where the bits say
// no, and CI runs as root: there the check runs in a child that has become
// "nobody" (without root's groups), reporting through its exit status.
// Anyone else runs it directly.
constexpr uid_t kNobody = 65534;  // the user "nobody" and its group

enum class Outcome { True, False, CouldNotDropRoot };

Outcome RunUnprivileged(const std::function<bool()>& check);

// Runs `work` in a child process and kills it with SIGKILL `delayMicroseconds`
// after the work began, as a crash or a power cut would. True when the kill
// came before the work had finished.
bool KilledDuring(const std::function<void()>& work, int delayMicroseconds);

// Makes a path belong to whoever runs the unprivileged checks, so that the
// owner's bits are the ones that decide.
void HandOver(const std::string& path);
#endif

}  // namespace test_support
