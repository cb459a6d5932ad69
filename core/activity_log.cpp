#include "activity_log.h"

#include <cstdio>
#include <ctime>

#include "log_record.h"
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
  if (length == 0) return false;  // no record could be composed
  std::FILE* file = std::fopen(g_logPath, "a+b");
  if (file == nullptr) return false;
  DropEndOfFileMark(file);
  std::fseek(file, 0, SEEK_END);
  bool written = std::fwrite(record, 1, length, file) == static_cast<size_t>(length);
  return (std::fclose(file) == 0) && written;
}

}  // namespace

void SetPath(const char* logPath) { CopyText(g_logPath, sizeof g_logPath, logPath); }

const char* Path() { return g_logPath; }

bool FormatTimeStamp(Timestamp moment, char (&stamp)[kStampLength + 1]) {
  LogRecord::LocalFields local;
  return LogRecord::ToLocalFields(moment, &local) && LogRecord::FormatStamp(local, stamp);
}

bool AppendAnswer(const char* answer, Timestamp now) {
  LogRecord::LocalFields local;
  if (!LogRecord::ToLocalFields(now, &local)) return false;
  char record[LogRecord::kRecordSize];
  return AppendRecord(record, LogRecord::ComposeAnswer(local, answer, record));
}

bool AppendQuitMarker(Timestamp quitTime) {
  LogRecord::LocalFields local;
  if (!LogRecord::ToLocalFields(quitTime, &local)) return false;
  char record[LogRecord::kRecordSize];
  return AppendRecord(record, LogRecord::ComposeQuitMarker(local, record));
}

}  // namespace ActivityLog
