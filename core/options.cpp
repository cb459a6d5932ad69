/*
 * Moves the interval, the beeps and the log file between the settings file, the fields of a dialog
 * and the running scheduler. Read turns the stored settings into field values, Check judges the
 * minutes and the log file separately, so one refusal does not hide the other, and Apply stores
 * the values and hands them on. Apply parses the minutes again without testing the result, so it
 * relies on Check having accepted the same Values.
 */
#include "options.h"

#include "prompt_scheduler.h"
#include "settings_file.h"
#include "text.h"

namespace Options {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int LengthOf(const char* text) {
  int n = 0;
  while (text[n] != '\0') ++n;
  return n;
}

bool IsSeparator(char c, const char* separators) {
  for (const char* s = separators; *s != '\0'; ++s) {
    if (*s == c) return true;
  }
  return false;
}

// The interval as typed, or -1 when it is not a whole number. Digits beyond
// the longest interval stop counting, so no length of text can overflow.
int ParseMinutes(const char* text) {
  const char* p = text;
  while (IsBlank(*p)) ++p;
  if (!IsDigit(*p)) return -1;
  int value = 0;
  while (IsDigit(*p)) {
    // With 10080 as the limit, "99999999" stops at 99999: the remaining digits are only skipped,
    // and the value is still out of range.
    if (value <= kLongestMinutes) value = value * 10 + (*p - '0');
    ++p;
  }
  while (IsBlank(*p)) ++p;
  return *p == '\0' ? value : -1;
}

Refusal CheckMinutes(const char* text) {
  int minutes = ParseMinutes(text);
  // A sign is not a digit, so "-5" is refused here, while "0" parses and fails the range below.
  if (minutes < 0) return Refusal::NotWholeNumber;
  if (minutes < 1 || minutes > kLongestMinutes) return Refusal::OutOfRange;
  return Refusal::None;
}

Refusal CheckLogFile(const char* path, const Folders& folders) {
  int length = LengthOf(path);
  if (length == 0) return Refusal::None;  // the default place
  if (length > SettingsFile::kLongestValue) return Refusal::TooLong;
  if (IsSeparator(path[length - 1], folders.separators)) return Refusal::NoFileName;
  int folderEnd = length;
  while (folderEnd > 0 && !IsSeparator(path[folderEnd - 1], folders.separators)) --folderEnd;
  // A bare file name lies in the current folder, which exists.
  if (folderEnd == 0) return Refusal::None;
  char folder[kPathSize];
  // The size counts the terminator, so the copy ends with the separator: "/logs/a.txt" has
  // folderEnd 6 and gives "/logs/".
  CopyText(folder, folderEnd + 1, path);
  return folders.exists(folder) ? Refusal::None : Refusal::FolderMissing;
}

}  // namespace

Values Read(const PromptScheduler& scheduler) {
  const SettingsFile& settings = scheduler.Settings();
  Values values{};
  char text[kPathSize];
  settings.ReadText(SettingsFile::kSection, SettingsFile::kMinutes, "60", text, sizeof text);
  char number[SettingsFile::kNumberSize];
  // Parsed and formatted again, so the field shows the number that was read, not the raw text of
  // the setting.
  SettingsFile::FormatNumber(SettingsFile::ParseNumber(text), number);
  CopyText(values.minutes, kMinutesSize, number);
  values.silent = settings.ReadSilent();
  settings.ReadText(SettingsFile::kSection, SettingsFile::kLogFile, "", values.logFile,
                    sizeof values.logFile);
  return values;
}

Verdict Check(const Values& values, const Folders& folders) {
  Verdict verdict;
  verdict.minutes = CheckMinutes(values.minutes);
  verdict.logFile = CheckLogFile(values.logFile, folders);
  return verdict;
}

bool Apply(const Values& values, PromptScheduler& scheduler, const char* defaultLogPath) {
  int minutes = ParseMinutes(values.minutes);
  char number[SettingsFile::kNumberSize];
  SettingsFile::FormatNumber(minutes, number);
  const char* logPath = values.logFile[0] != '\0' ? values.logFile : defaultLogPath;

  const SettingsFile& settings = scheduler.Settings();
  bool written = settings.WriteText(SettingsFile::kSection, SettingsFile::kMinutes, number);
  // &= does not short-circuit, so a refused write does not keep the later ones from being tried.
  written &= settings.WriteText(SettingsFile::kSection, SettingsFile::kSilent,
                                values.silent ? "1" : "0");
  written &= settings.WriteText(SettingsFile::kSection, SettingsFile::kLogFile, logPath);
  scheduler.UseOptions(minutes, logPath);
  return written;
}

}  // namespace Options
