#include "activity_log.h"

#include <cstdio>
#include <ctime>

#include "text.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace ActivityLog {
namespace {

char g_logPath[kPathSize] = "";

constexpr char kEndOfFileMark = 0x1A;
constexpr const char* kQuitText = "-quit-";
constexpr const char* kAprilOpen = "Having great fun (";
constexpr const char* kAprilClose = ")";

bool ToLocalTime(Timestamp moment, std::tm* local) {
  // Before 1970 there is no local time to show.
  if (moment < 0) return false;
#ifdef _WIN32
  // time_t is 32 bits in this runtime: the 64-bit call reaches past 2038.
  // One thread, so the runtime's static result is ours alone.
  __time64_t t = moment;
  std::tm* converted = _localtime64(&t);
  if (converted == nullptr) return false;
  *local = *converted;
#else
  std::time_t t = static_cast<std::time_t>(moment);
  if (localtime_r(&t, local) == nullptr) return false;
#endif
  // The stamp has room for four digits of year.
  return local->tm_year + 1900 <= 9999;
}

char* PutTwoDigits(char* out, int value) {
  out[0] = static_cast<char>('0' + value / 10 % 10);
  out[1] = static_cast<char>('0' + value % 10);
  return out + 2;
}

char* PutText(char* out, const char* end, const char* text) {
  while (*text != '\0' && out < end) *out++ = *text++;
  return out;
}

// Writes the 24 characters of the stamp and a terminating zero; returns the
// position of that zero.
char* FormatLocal(const std::tm& t, char* p) {
  static const char kDays[] = "SunMonTueWedThuFriSat";
  static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  for (int i = 0; i < 3; ++i) *p++ = kDays[t.tm_wday * 3 + i];
  *p++ = ' ';
  for (int i = 0; i < 3; ++i) *p++ = kMonths[t.tm_mon * 3 + i];
  *p++ = ' ';
  p = PutTwoDigits(p, t.tm_mday);
  *p++ = ' ';
  p = PutTwoDigits(p, t.tm_hour);
  *p++ = ':';
  p = PutTwoDigits(p, t.tm_min);
  *p++ = ':';
  p = PutTwoDigits(p, t.tm_sec);
  *p++ = ' ';
  p = PutTwoDigits(p, t.tm_year / 100 + 19);
  p = PutTwoDigits(p, t.tm_year % 100);
  *p = '\0';
  return p;
}

// Cuts a trailing end-of-file mark, which would otherwise hide everything
// appended after it from programs that honour it.
void DropEndOfFileMark(std::FILE* file) {
  if (std::fseek(file, -1, SEEK_END) != 0) return;  // empty file
  long last = std::ftell(file);
  if (std::fgetc(file) == kEndOfFileMark && last >= 0) {
    std::fflush(file);
#ifdef _WIN32
    _chsize(_fileno(file), last);
#else
    if (ftruncate(fileno(file), last) != 0) { /* the mark stays; the record still goes in */ }
#endif
  }
}

// Opens the log per record and never holds it; the whole record goes out in
// one write so a reader never sees half of it.
bool AppendRecord(const char* record, int length) {
  std::FILE* file = std::fopen(g_logPath, "a+b");
  if (file == nullptr) return false;
  DropEndOfFileMark(file);
  std::fseek(file, 0, SEEK_END);
  bool written = std::fwrite(record, 1, length, file) == static_cast<size_t>(length);
  return (std::fclose(file) == 0) && written;
}

}  // namespace

void InitTimeZone() {
#ifdef _WIN32
  _tzset();
#else
  tzset();
#endif
}

void SetPath(const char* logPath) { CopyText(g_logPath, sizeof g_logPath, logPath); }

const char* Path() { return g_logPath; }

bool FormatTimeStamp(Timestamp moment, char (&stamp)[kStampLength + 1]) {
  std::tm local{};
  if (!ToLocalTime(moment, &local)) return false;
  FormatLocal(local, stamp);
  return true;
}

bool AppendAnswer(const char* answer, Timestamp now) {
  std::tm local{};
  if (!ToLocalTime(now, &local)) return false;
  char record[kStampLength + 1 + 32 + kAnswerSize + 4];
  char* end = record + sizeof record;
  char* p = FormatLocal(local, record);
  *p++ = '\t';
  bool aprilFirst = local.tm_mon == 3 && local.tm_mday == 1;
  if (aprilFirst) p = PutText(p, end, kAprilOpen);
  char text[kAnswerSize];
  CopyText(text, sizeof text, answer);
  p = PutText(p, end, text);
  if (aprilFirst) p = PutText(p, end, kAprilClose);
  p = PutText(p, end, "\r\n");
  return AppendRecord(record, static_cast<int>(p - record));
}

bool AppendQuitMarker(Timestamp quitTime) {
  std::tm local{};
  if (!ToLocalTime(quitTime, &local)) return false;
  char record[kStampLength + 1 + 16];
  char* p = FormatLocal(local, record);
  *p++ = '\t';
  p = PutText(p, record + sizeof record, kQuitText);
  p = PutText(p, record + sizeof record, "\r\n\r\n");
  return AppendRecord(record, static_cast<int>(p - record));
}

}  // namespace ActivityLog
