// SettingsFile: options and persistent state in one INI file, named by the
// path the object holds (the front end's, from FilePlaces). It is a value:
// every access goes through the profile seam (profile.h) naming that path,
// nothing is cached, so any number of them may name one file or several.
// Failures are absorbed, and WriteText tells of them to the callers that
// keep in memory what the file did not take.
#pragma once
#include "types.h"

class SettingsFile {
 public:
  // Section and keys as they stand in the file.
  static constexpr const char* kSection = "VEK";
  static constexpr const char* kRecentSection = "Latest";
  static constexpr const char* kSilent = "Silent";
  static constexpr const char* kMinutes = "Minutes";
  static constexpr const char* kLastCheck = "LastCheck";
  static constexpr const char* kQuitTime = "QuitTime";
  static constexpr const char* kLogFile = "LogFile";

  // `settingsPath` empty: the file's place is not known, and then nothing is
  // read or written.
  explicit SettingsFile(const char* settingsPath);
  const char* Path() const { return path_; }

  void ReadText(const char* section, const char* key, const char* fallback,
                char* buffer, int size) const;
  // False when the file could not be written: nothing changed on disk.
  bool WriteText(const char* section, const char* key, const char* value) const;
  int ReadInt(const char* section, const char* key) const;

  // Nonzero "Silent" turns the beeps off; read fresh at every beep.
  bool ReadSilent() const;

  // Values of section "VEK" hold up to this many characters; a longer
  // "LogFile" is too long to use.
  static constexpr int kLongestValue = kPathSize - 2;

  struct StartupOptions {
    int minutes;
    Timestamp lastCheck;
    Timestamp previousQuitTime;
    char logFileSetting[kPathSize];
    bool logFileTooLong;  // "LogFile" holds more than kLongestValue characters
  };

  // The start-up reads, with "Silent" and "Minutes" normalised in the file.
  StartupOptions LoadOptions() const;

  // Writes a time mark of section "VEK" as plain decimal text.
  void WriteTimestamp(const char* key, Timestamp value) const;

  // Decimal conversion used for every number in the file: leading blanks, one
  // optional sign, the digits that follow; the rest ignored, no digits gives 0.
  // Values beyond the type's range are clamped.
  static Timestamp ParseNumber(const char* text);

  // Room for the decimal text of any 64-bit value with its sign.
  static constexpr int kNumberSize = 24;
  // Plain decimal text: no leading zeros or blanks, '-' only when negative.
  static void FormatNumber(Timestamp value, char (&text)[kNumberSize]);

 private:
  char path_[kPathSize];
};
