// SettingsFile: options and persistent state in one INI file. The front end
// says where it is (UsePath, from FilePlaces); every access goes through the
// profile seam (profile.h) naming that path; failures are absorbed, and
// WriteText tells of them to the callers that keep in memory what the file
// did not take.
#pragma once
#include "types.h"

namespace SettingsFile {

// Section and keys as they stand in the file.
constexpr const char* kSection = "VEK";
constexpr const char* kRecentSection = "Latest";
constexpr const char* kSilent = "Silent";
constexpr const char* kMinutes = "Minutes";
constexpr const char* kLastCheck = "LastCheck";
constexpr const char* kQuitTime = "QuitTime";
constexpr const char* kLogFile = "LogFile";

// SettingsPath for the run ("VEK.INI" until set); empty when its place is
// not known, and then nothing is read or written.
void UsePath(const char* settingsPath);
const char* Path();

void ReadText(const char* section, const char* key, const char* fallback,
              char* buffer, int size);
// False when the file could not be written: nothing changed on disk.
bool WriteText(const char* section, const char* key, const char* value);
int ReadInt(const char* section, const char* key);

// Nonzero "Silent" turns the beeps off; read fresh at every beep.
bool ReadSilent();

// Values of section "VEK" hold up to this many characters; a longer
// "LogFile" is too long to use.
constexpr int kLongestValue = kPathSize - 2;

struct StartupOptions {
  int minutes;
  Timestamp lastCheck;
  Timestamp previousQuitTime;
  char logFileSetting[kPathSize];
  bool logFileTooLong;  // "LogFile" holds more than kLongestValue characters
};

// The start-up reads, with "Silent" and "Minutes" normalised in the file.
StartupOptions LoadOptions();

// Writes a time mark of section "VEK" as plain decimal text.
void WriteTimestamp(const char* key, Timestamp value);

// Decimal conversion used for every number in the file: leading blanks, one
// optional sign, the digits that follow; the rest ignored, no digits gives 0.
// Values beyond the type's range are clamped.
Timestamp ParseNumber(const char* text);

// Room for the decimal text of any 64-bit value with its sign.
constexpr int kNumberSize = 24;
// Plain decimal text: no leading zeros or blanks, '-' only when negative.
void FormatNumber(Timestamp value, char (&text)[kNumberSize]);

}  // namespace SettingsFile
