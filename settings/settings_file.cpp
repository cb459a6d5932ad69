#include "settings_file.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "text.h"
#include "profile.h"

namespace {

// Values of section "VEK" are read with this size.
constexpr int kValueSize = SettingsFile::kLongestValue + 1;

int Length(const char* text) { return static_cast<int>(std::strlen(text)); }

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

SettingsFile::SettingsFile(const char* settingsPath) { CopyText(path_, kPathSize, settingsPath); }

// An empty path is a settings file whose place is not known: nothing is
// read or written, and the program runs on the values it holds.
void SettingsFile::ReadText(const char* section, const char* key, const char* fallback,
                            char* buffer, int size) const {
  if (path_[0] == '\0') {
    CopyText(buffer, size, fallback);
    return;
  }
  ProfileReadString(section, key, fallback, buffer, size, path_);
}

bool SettingsFile::WriteText(const char* section, const char* key, const char* value) const {
  if (path_[0] == '\0') return false;
  // A failed write changes nothing on disk; most callers carry on with the
  // values they hold and do not look. The recent answers and the waiting
  // records keep what the file did not take in memory.
  return ProfileWriteString(section, key, value, path_);
}

int SettingsFile::ReadInt(const char* section, const char* key) const {
  if (path_[0] == '\0') return 0;
  return ProfileReadInt(section, key, 0, path_);
}

bool SettingsFile::ReadSilent() const { return ReadInt(kSection, kSilent) != 0; }

SettingsFile::StartupOptions SettingsFile::LoadOptions() const {
  StartupOptions options{};
  char text[kPathSize];

  ReadText(kSection, kSilent, "", text, kValueSize);
  if (text[0] == '\0') WriteText(kSection, kSilent, "0");

  // The interval is an int: a value beyond its range is clamped (not
  // wrapped) so a huge number stays a huge interval rather than turning
  // negative; the clamped value is what goes back into the file.
  ReadText(kSection, kMinutes, "60", text, kValueSize);
  Timestamp minutes = ParseNumber(text);
  if (minutes > INT_MAX) minutes = INT_MAX;
  if (minutes < INT_MIN) minutes = INT_MIN;
  options.minutes = static_cast<int>(minutes);
  char number[kNumberSize];
  FormatNumber(options.minutes, number);
  WriteText(kSection, kMinutes, number);

  ReadText(kSection, kLastCheck, "0", text, kValueSize);
  options.lastCheck = ParseNumber(text);
  ReadText(kSection, kQuitTime, "0", text, kValueSize);
  options.previousQuitTime = ParseNumber(text);

  // Read with one byte more than a path may have: a longer value would be
  // cut into the name of some other file, so the caller is told instead.
  char logFile[kPathSize + 1];
  ReadText(kSection, kLogFile, "", logFile, sizeof logFile);
  options.logFileTooLong = Length(logFile) > kLongestValue;
  CopyText(options.logFileSetting, kValueSize, logFile);
  return options;
}

void SettingsFile::WriteTimestamp(const char* key, Timestamp value) const {
  char number[kNumberSize];
  FormatNumber(value, number);
  WriteText(kSection, key, number);
}

void SettingsFile::FormatNumber(Timestamp value, char (&text)[kNumberSize]) {
  // Digits of the magnitude, taken unsigned so the most negative value works.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
  char digits[kNumberSize];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  int n = 0;
  if (value < 0) text[n++] = '-';
  while (count > 0) text[n++] = digits[--count];
  text[n] = '\0';
}

Timestamp SettingsFile::ParseNumber(const char* text) {
  if (text == nullptr) return 0;
  while (IsWhiteSpace(*text)) ++text;
  bool negative = *text == '-';
  if (*text == '+' || *text == '-') ++text;
  // Accumulated as a negative number, whose range is the wider one, so the
  // most negative value parses exactly; beyond the range it stays clamped.
  Timestamp value = 0;
  const Timestamp lowest = INT64_MIN;
  for (; *text >= '0' && *text <= '9'; ++text) {
    int digit = *text - '0';
    if (value < (lowest + digit) / 10) {
      value = lowest;
    } else {
      value = value * 10 - digit;
    }
  }
  if (!negative) return value == lowest ? INT64_MAX : -value;
  return value;
}
