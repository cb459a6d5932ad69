#include "log_location.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "settings_file.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace LogLocation {
namespace {

std::string Folder(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The settings module takes paths of up to kPathSize - 1 characters.
bool ReadSetting(const std::string& settings, const char* key, std::string* value) {
  if (settings.empty() || settings.size() >= static_cast<std::size_t>(kPathSize) || !IsFile(settings)) return false;
  std::string path = settings;
#ifdef _WIN32
  // The profile functions look for a bare name in the Windows folder.
  char full[kPathSize];
  DWORD n = GetFullPathNameA(settings.c_str(), sizeof full, full, nullptr);
  if (n == 0 || n >= sizeof full) return false;
  path = full;
#endif
  SettingsFile::UsePath(path.c_str());
  // One byte more than a path may have, so a longer value is seen as such
  // and never read as the cut name of some other file.
  char text[kPathSize + 1];
  // A marker no real value holds tells "missing" from "empty".
  SettingsFile::ReadText(SettingsFile::kSection, key, "\x01", text, sizeof text);
  if (std::strcmp(text, "\x01") == 0) return false;
  *value = text;
  return true;
}

// The settings file's "LogFile", else `fallback`.
bool LogFrom(const std::string& settings, const std::string& fallback, Found* found, std::string* error) {
  std::string value;
  if (!ReadSetting(settings, SettingsFile::kLogFile, &value) || value.empty()) {
    found->log = fallback;
    return true;
  }
  if (value.size() > static_cast<std::size_t>(SettingsFile::kLongestValue)) {
    *error = "the LogFile setting in '" + settings + "' is longer than " + std::to_string(SettingsFile::kLongestValue) +
             " characters, too long for VEK to write that log";
    return false;
  }
  found->log = value;
  return true;
}

}  // namespace

bool IsFile(const std::string& path) {
  struct stat s;
  return stat(path.c_str(), &s) == 0 && (s.st_mode & S_IFMT) == S_IFREG;
}

std::string SettingsBeside(const std::string& log) {
  char derived[kPathSize];
  if (log.size() < static_cast<std::size_t>(kPathSize)) {
    SettingsFile::DerivePath(log.c_str(), "INI", "", derived);
    if (derived[0] != '\0' && derived != log && IsFile(derived)) return derived;
  }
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

bool Default(Found* found, std::string* error) {
#ifdef _WIN32
  char program[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, program, sizeof program);
  if (n == 0 || n >= sizeof program) {
    *error = "cannot tell where this program is, to find VEK.INI beside it";
    return false;
  }
  std::string folder = Folder(program);
  found->settings = folder + "VEK.INI";
  return LogFrom(found->settings, folder + "VEK.LOG", found, error);
#else
  const char* home = std::getenv("HOME");
  auto base = [&](const char* variable, const char* fallback, std::string* out) {
    const char* value = std::getenv(variable);
    // Relative values are to be ignored, as the XDG rules say.
    if (value != nullptr && value[0] == '/') {
      *out = value;
      return true;
    }
    if (home == nullptr || home[0] == '\0') return false;
    *out = std::string(home) + fallback;
    return true;
  };
  std::string config, data;
  if (!base("XDG_CONFIG_HOME", "/.config", &config) || !base("XDG_DATA_HOME", "/.local/share", &data)) {
    *error = "HOME is not set, so the log's place is not known: name the log";
    return false;
  }
  found->settings = config + "/vek/vek.ini";
  return LogFrom(found->settings, data + "/vek/vek.log", found, error);
#endif
}

}  // namespace LogLocation
