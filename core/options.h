// Options: the settings a user may change while the program runs (the
// interval, the beeps, the log file), as the options dialog of each front
// end shows them. The rules for what can be used live here, so both front
// ends refuse the same values with the same reasons; the front end shows
// the fields, the messages, and the start at log-in, which is its own.
//
// Order of calls: Read to fill the dialog; Check on OK; Apply only when
// Check found nothing wrong.
#pragma once
#include "types.h"

class PromptScheduler;

namespace Options {

// The longest interval taken: one week. Beyond that the program would, in
// practice, never ask.
constexpr int kLongestMinutes = 7 * 24 * 60;
// Room for the interval as typed; the front end's field takes no more than
// kMinutesSize - 1 characters.
constexpr int kMinutesSize = 16;

struct Values {
  char minutes[kMinutesSize];  // as typed: a whole number 1..kLongestMinutes
  bool silent;                 // no beeps
  char logFile[kPathSize + 1]; // empty: the front end's default place
};

// Why a field's value cannot be used.
enum class Refusal {
  None,
  NotWholeNumber,  // minutes: not only digits (blanks around are allowed)
  OutOfRange,      // minutes: below 1 or above kLongestMinutes
  TooLong,         // log file: more than SettingsFile::kLongestValue characters
  NoFileName,      // log file: ends with a folder separator
  FolderMissing,   // log file: the folder it would be in does not exist
};

struct Verdict {
  Refusal minutes = Refusal::None;
  Refusal logFile = Refusal::None;
  bool Accepted() const { return minutes == Refusal::None && logFile == Refusal::None; }
};

// What the platform knows of paths: the characters that end a folder's
// name, and whether a folder (given with its final separator) exists.
struct Folders {
  const char* separators;
  bool (*exists)(const char* folder);
};

// The values now in the scheduler's settings file.
Values Read(const PromptScheduler& scheduler);

Verdict Check(const Values& values, const Folders& folders);

// Writes "Minutes", "Silent" and "LogFile" (an empty log file as the default
// path, as the start does) into the scheduler's settings file and hands the
// interval and the log path to the scheduler, so both take effect at once. False when the settings file did not take
// a write: the running program uses the values all the same.
bool Apply(const Values& values, PromptScheduler& scheduler, const char* defaultLogPath);

}  // namespace Options
