// Where the log and its settings file are when the user names no log, the
// way the diary programs themselves keep them:
//  - Windows: VEK.INI beside the program (VEK.EXE and vek-report.exe live in
//    one folder), its "LogFile" if set, else VEK.LOG beside it;
//  - Linux: $XDG_CONFIG_HOME/vek/vek.ini (default ~/.config), its "LogFile"
//    if set, else $XDG_DATA_HOME/vek/vek.log (default ~/.local/share).
// A log named on the command line has its settings file beside it, if any:
// the log's name with "INI" for its extension, else VEK.INI or vek.ini in
// its folder.
#pragma once
#include <string>

namespace LogLocation {

struct Found {
  std::string log;
  std::string settings;  // empty when there is none to read
};

// False, with a one-line `error`, when no place can be worked out (no home
// folder on Linux).
bool Default(Found* found, std::string* error);

std::string SettingsBeside(const std::string& log);

// The prompt interval in minutes from a settings file's "Minutes"; false
// when the file or the key is missing.
bool ReadMinutes(const std::string& settings, long long* minutes);

bool IsFile(const std::string& path);

}  // namespace LogLocation
