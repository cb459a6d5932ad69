// Where the log and its settings file are when the user names no log, by
// the diary programs' own rule (FilePlaces):
//  - Windows: the settings file of the diary program in vek-report.exe's
//    folder, its "LogFile" if set, else the log beside that program. The
//    program is found by its files, whatever it is called: an X.EXE with an
//    X.INI beside it that holds section VEK's "Minutes" (which the program
//    writes at every start). None such: VEK.INI and VEK.LOG; several: the
//    user is asked to name the log;
//  - Linux: $XDG_CONFIG_HOME/vek/vek.ini (default ~/.config), its "LogFile"
//    if set, else $XDG_DATA_HOME/vek/vek.log (default ~/.local/share); an
//    empty or relative XDG value is ignored.
// The settings file may name the logs of other machines besides (OtherLog1
// to OtherLog9), which vek-report reads with the found log as one diary;
// VEK itself writes only to LogFile.
// A log named on the command line has its settings file beside it, if any:
// the log's name with "INI" for its extension, else VEK.INI or vek.ini in
// its folder.
#pragma once
#include <string>
#include <vector>

namespace LogLocation {

struct Found {
  std::string log;
  std::string settings;  // empty when there is none to read
};

// False, with a one-line `error`, when no place can be worked out (no home
// folder on Linux, several diary programs beside vek-report.exe).
bool Default(Found* found, std::string* error);

// The Windows rule above for a report program at `reportProgram`.
bool BesideProgram(const std::string& reportProgram, Found* found, std::string* error);

std::string SettingsBeside(const std::string& log);

// The prompt interval in minutes from a settings file's "Minutes"; false
// when the file or the key is missing.
bool ReadMinutes(const std::string& settings, long long* minutes);

// The working days (bit 1 << weekday, 0 = Sunday) from a settings file's
// "WorkDays"; false when the file or the key is missing, empty or cannot be
// read (then `*text` holds the value found, if any).
bool ReadWorkDays(const std::string& settings, unsigned* days, std::string* text);
// A value of section VEK of a settings file; false when the file or the key
// is missing.
bool ReadValue(const std::string& settings, const char* key, std::string* value);
// The settings file's OtherLog1 to OtherLog9, those set, in order; false,
// with a one-line `error`, for one too long to be a path.
bool OtherLogs(const std::string& settings, std::vector<std::string>* logs, std::string* error);

bool IsFile(const std::string& path);

}  // namespace LogLocation
