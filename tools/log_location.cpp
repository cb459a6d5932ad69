/*
 * Finds the settings file and the logs when the command line does not name them, and reads single
 * settings for the report. Default starts from the program's folder on Windows and from the XDG
 * folders elsewhere, fixes the settings path first and then lets LogFrom choose between its
 * LogFile and the default log. Reads go through ReadSetting, which tells a missing key from an
 * empty one. Functions with an error parameter fill it when they return false; for the other
 * readers false means no usable value.
 */
#include "log_location.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

#include "file_places.h"
#include "settings_file.h"
#include "text.h"
#include "working_time.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace LogLocation {
namespace {

// Keeps the separator, so a name can be appended directly: C:\vek\a.log gives C:\vek\. A bare name
// gives an empty folder, which means the current one.
std::string Folder(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool SameName(const std::string& a, const std::string& b) { return AsciiCompareNoCase(a.c_str(), b.c_str()) == 0; }

// The length test wants at least one character before the extension: "a.exe" passes, ".exe" alone
// does not.
bool HasExeExtension(const std::string& name) {
  return name.size() > 4 && SameName(name.substr(name.size() - 4), ".exe");
}

// The settings module takes paths of up to kPathSize - 1 characters.
bool ReadSetting(const std::string& settings, const char* key, std::string* value) {
  // Settings that are no regular file are refused up front, so they look the same to callers as a
  // missing key.
  if (settings.empty() || settings.size() >= static_cast<std::size_t>(kPathSize) || !IsFile(settings)) return false;
  std::string path = settings;
#ifdef _WIN32
  // The profile functions look for a bare name in the Windows folder.
  char full[kPathSize];
  // Returns 0 on failure and the size it needs when the buffer is too small, so both cases are
  // turned away before the buffer is used.
  DWORD n = GetFullPathNameA(settings.c_str(), sizeof full, full, nullptr);
  if (n == 0 || n >= sizeof full) return false;
  path = full;
#endif
  // One byte more than a path may have, so a longer value is seen as such
  // and never read as the cut name of some other file.
  char text[kPathSize + 1];
  // A marker no real value holds tells "missing" from "empty".
  SettingsFile(path.c_str()).ReadText(SettingsFile::kSection, key, "\x01", text, sizeof text);
  // Only a missing key gives the marker back. An empty value returns true with *value empty, and
  // callers that want text test for that themselves.
  if (std::strcmp(text, "\x01") == 0) return false;
  *value = text;
  return true;
}

// True means trouble, with *error filled in. A value of exactly kLongestValue characters still
// passes.
bool TooLong(const std::string& settings, const char* key, const std::string& value, std::string* error) {
  if (value.size() <= static_cast<std::size_t>(SettingsFile::kLongestValue)) return false;
  *error = std::string("the ") + key + " setting in '" + settings + "' is longer than " +
           std::to_string(SettingsFile::kLongestValue) + " characters, too long for VEK to write that log";
  return true;
}

// The settings file's "LogFile", else `fallback`.
bool LogFrom(const std::string& settings, const std::string& fallback, Found* found, std::string* error) {
  std::string value;
  // A missing and an empty LogFile both mean the fallback, but one that is too long stops the
  // search: falling back would report on a different log without a word.
  if (!ReadSetting(settings, SettingsFile::kLogFile, &value) || value.empty()) {
    found->log = fallback;
    return true;
  }
  if (TooLong(settings, SettingsFile::kLogFile, value, error)) return false;
  found->log = value;
  return true;
}

}  // namespace

// Gaps are allowed: with only OtherLog1 and OtherLog3 set, the result is those two in that order.
// After a failure *logs still holds the ones before it.
bool OtherLogs(const std::string& settings, std::vector<std::string>* logs, std::string* error) {
  logs->clear();
  for (char n = '1'; n <= '9'; ++n) {
    const std::string key = std::string("OtherLog") + n;
    std::string value;
    if (!ReadSetting(settings, key.c_str(), &value) || value.empty()) continue;
    if (TooLong(settings, key.c_str(), value, error)) return false;
    logs->push_back(value);
  }
  return true;
}

// stat follows symbolic links, so a link to a log counts as a file; folders and pipes do not.
bool IsFile(const std::string& path) {
  struct stat s;
  return stat(path.c_str(), &s) == 0 && (s.st_mode & S_IFMT) == S_IFREG;
}

std::string SettingsBeside(const std::string& log) {
  char derived[kPathSize];
  if (log.size() < static_cast<std::size_t>(kPathSize)) {
    FilePlaces::DerivePath(log.c_str(), "INI", "", derived);
    // The comparison with log keeps a log that already bears the derived name from being taken for
    // its own settings.
    if (derived[0] != '\0' && derived != log && IsFile(derived)) return derived;
  }
  // Both spellings are tried because they are two different files where names are case-sensitive.
  // If neither exists the result is empty, which ReadSetting refuses.
  for (const char* name : {"VEK.INI", "vek.ini"}) {
    std::string candidate = Folder(log) + name;
    if (IsFile(candidate)) return candidate;
  }
  return "";
}

bool ReadMinutes(const std::string& settings, long long* minutes) {
  std::string text;
  if (!ReadSetting(settings, SettingsFile::kMinutes, &text)) return false;
  *minutes = SettingsFile::ParseNumber(text.c_str());
  return true;
}

// On false, *text tells why: empty or blank means the days are not set, anything else is a value
// ParseDays did not accept.
bool ReadWorkDays(const std::string& settings, unsigned* days, std::string* text) {
  text->clear();
  if (!ReadSetting(settings, WorkingTime::kWorkDays, text)) return false;
  if (text->find_first_not_of(" \t") == std::string::npos) return false;
  return WorkingTime::ParseDays(*text, days);
}

bool ReadValue(const std::string& settings, const char* key, std::string* value) {
  return ReadSetting(settings, key, value);
}

bool BesideProgram(const std::string& reportProgram, Found* found, std::string* error) {
  const std::string folder = Folder(reportProgram);
  const std::string self = reportProgram.substr(folder.size());
  std::vector<std::string> programs;
  // The added dot makes an empty folder open as ".", the current one. A folder that cannot be
  // opened is treated like one without a diary program.
  if (DIR* dir = opendir((folder + ".").c_str())) {
    while (const struct dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (!HasExeExtension(name) || SameName(name, self) || folder.size() + name.size() >= static_cast<std::size_t>(kPathSize)) continue;
      const FilePlaces::Places places = FilePlaces::Beside((folder + name).c_str());
      std::string minutes;
      // A program counts only if its settings file holds Minutes, so unrelated executables in the
      // same folder are passed over.
      if (IsFile(folder + name) && ReadSetting(places.settingsPath, SettingsFile::kMinutes, &minutes)) {
        programs.push_back(folder + name);
      }
    }
    closedir(dir);
  }
  if (programs.size() > 1) {
    // readdir gives no fixed order; sorting keeps the message the same from run to run.
    std::sort(programs.begin(), programs.end());
    std::string names;
    for (const std::string& program : programs) names += (names.empty() ? "" : ", ") + program;
    *error = "several diary programs beside this one have their settings here (" + names + "): name the log";
    return false;
  }
  // None found: the program has not run yet, or was never here; its usual
  // names are where the user is told it looked.
  const FilePlaces::Places places =
      FilePlaces::Beside(programs.empty() ? (folder + "VEK.EXE").c_str() : programs[0].c_str());
  found->settings = places.settingsPath;
  return LogFrom(found->settings, places.defaultLogPath, found, error);
}

bool Default(Found* found, std::string* error) {
#ifdef _WIN32
  char program[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, program, sizeof program);
  // A path that does not fit is cut and the buffer's size returned, so n equal to the size is a
  // failure too.
  if (n == 0 || n >= sizeof program) {
    *error = "cannot tell where this program is, to find VEK's settings beside it";
    return false;
  }
  return BesideProgram(program, found, error);
#else
  FilePlaces::XdgEnvironment environment;
  environment.home = std::getenv("HOME");
  environment.configHome = std::getenv("XDG_CONFIG_HOME");
  environment.dataHome = std::getenv("XDG_DATA_HOME");
  const FilePlaces::Places places = FilePlaces::Xdg(environment);
  found->settings = places.settingsPath;
  if (!LogFrom(found->settings, places.defaultLogPath, found, error)) return false;
  // Tested only after LogFrom, so a LogFile in the settings is enough even where there is no
  // default log path.
  if (found->log.empty()) {
    *error = "HOME is not set (or not an absolute path), so the log's place is not known: name the log";
    return false;
  }
  return true;
#endif
}

}  // namespace LogLocation
