#include "activity_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pending_records.h"
#include "text.h"

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ActivityLog {
namespace {

char g_logPath[kPathSize] = "";
Problem g_problem = Problem::None;

// The log's last bytes searched for waiting records it holds already: twice
// the longest list of them (kMostWaiting records of kRecordSize bytes), so
// records written after them still leave them in view.
constexpr long kTailBytes = 64 * 1024;
static_assert(kTailBytes >= 2L * PendingRecords::kMostWaiting * LogRecord::kRecordSize,
              "the tail holds the longest list of waiting records twice");

Problem ProblemOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return Problem::FolderMissing;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY: return Problem::NoAccess;
    case ENOSPC:
    case EFBIG: return Problem::DiskFull;
    case EISDIR: return Problem::NotAFile;
    default: return Problem::Other;
  }
}

// The diary is the user's alone: a new log is made readable by its owner
// only where the system has such bits.
std::FILE* OpenForAppending() {
#ifdef _WIN32
  return std::fopen(g_logPath, "a+b");
#else
  int fd = open(g_logPath, O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "a+b");
  if (file == nullptr) close(fd);
  return file;
#endif
}

bool CutTo(std::FILE* file, long length) {
  std::fflush(file);
#ifdef _WIN32
  return _chsize(_fileno(file), length) == 0;
#else
  return ftruncate(fileno(file), length) == 0;
#endif
}

bool FlushToDevice(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
#ifdef _WIN32
  return _commit(_fileno(file)) == 0;
#else
  return fsync(fileno(file)) == 0;
#endif
}

// The file's length after cutting a trailing end-of-file mark, which would
// otherwise hide everything appended after it from programs that honour it;
// `torn` tells that the text before it does not end with a line break (a
// crash or a full disk cut the last write), so the next record needs one.
long PrepareEnd(std::FILE* file, bool* torn) {
  *torn = false;
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  long length = std::ftell(file);
  if (length <= 0) return length;
  std::fseek(file, length - 1, SEEK_SET);
  int last = std::fgetc(file);
  if (last == LogRecord::kEndOfFileMark && CutTo(file, length - 1)) {
    --length;
    last = '\n';
    if (length > 0) {
      std::fseek(file, length - 1, SEEK_SET);
      last = std::fgetc(file);
    }
  }
  *torn = last != '\n' && length > 0;
  return length;
}

bool Compose(const PendingRecords::Record& record, char (&bytes)[LogRecord::kRecordSize],
             int* length) {
  LogRecord::LocalFields local;
  *length = 0;
  if (!LogRecord::ToLocalFields(record.moment, &local)) return false;
  *length = record.quitMarker ? LogRecord::ComposeQuitMarker(local, bytes)
                              : LogRecord::ComposeAnswer(local, record.answer, bytes);
  return *length > 0;
}

bool WriteRecord(std::FILE* file, const PendingRecords::Record& record) {
  char bytes[LogRecord::kRecordSize];
  int length;
  // A waiting record whose moment has no stamp any more cannot be written;
  // it is passed over rather than holding up the others.
  if (!Compose(record, bytes, &length)) return true;
  return std::fwrite(bytes, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
}

// Where `bytes` stand in `text` at the start of a line, from `from` on; -1
// when nowhere. `firstLine`: where the first line starts when `text` holds
// the file's start (after a byte-order mark), else -1.
long FindLine(const char* text, long size, long from, long firstLine, const char* bytes,
              int length) {
  for (long at = from; at + length <= size; ++at) {
    bool lineStart = at == firstLine || (at > 0 && text[at - 1] == '\n');
    if (lineStart && std::memcmp(text + at, bytes, static_cast<size_t>(length)) == 0) return at;
  }
  return -1;
}

// How many of the waiting records, oldest first, the log holds already. A
// kill after the log took them but before the settings file let them go,
// or a settings file that took no write since, leaves them in both places;
// then they stand near the log's end, in order, as whole lines with their
// stamps and texts, and going in again would write them twice. Records go
// in in order, so the search stops at the first one not found. Only the
// tail is read, since the log may be large.
int AlreadyInLog(std::FILE* file, long length) {
  if (PendingRecords::Count() == 0 || length <= 0) return 0;
  static char tail[kTailBytes];
  long start = length > kTailBytes ? length - kTailBytes : 0;
  if (std::fseek(file, start, SEEK_SET) != 0) return 0;
  long size = static_cast<long>(std::fread(tail, 1, static_cast<size_t>(length - start), file));
  // The first line starts where the log's readers start it.
  long firstLine = start == 0 ? LogRecord::ByteOrderMarkLength(tail, static_cast<int>(size)) : -1;
  long from = 0;
  int found = 0;
  for (; found < PendingRecords::Count(); ++found) {
    char bytes[LogRecord::kRecordSize];
    int recordLength;
    if (!Compose(PendingRecords::At(found), bytes, &recordLength)) continue;  // never written
    long at = FindLine(tail, size, from, firstLine, bytes, recordLength);
    if (at < 0) break;
    from = at + recordLength;
  }
  return found;
}

// Opens the log and never holds it. The waiting records, oldest first, then
// the new record's bytes (if any) go in, each in one write, so a reader never sees half of
// one, and reach the device before this returns; if any fails, everything
// written by this call is cut off again and waits.
bool AppendAll(const char* bytes, int length) {
  if (g_logPath[0] == '\0') {
    g_problem = Problem::PathTooLong;
    return false;
  }
  errno = 0;
  std::FILE* file = OpenForAppending();
  if (file == nullptr) {
    g_problem = ProblemOf(errno);
    return false;
  }
  bool torn = false;
  long before = PrepareEnd(file, &torn);
  int already = before >= 0 ? AlreadyInLog(file, before) : 0;
  bool anyBytes = already < PendingRecords::Count() || length > 0;
  std::fseek(file, 0, SEEK_END);
  errno = 0;
  bool written = before >= 0 && (!torn || !anyBytes || std::fwrite("\r\n", 1, 2, file) == 2);
  for (int i = already; written && i < PendingRecords::Count(); ++i) {
    written = WriteRecord(file, PendingRecords::At(i));
  }
  if (written && length > 0) {
    written = std::fwrite(bytes, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
  }
  written = written && FlushToDevice(file);
  int error = errno;
  // Half a record would glue the next one to it: cut back what went in.
  if (!written && before >= 0) CutTo(file, before);
  bool closed = std::fclose(file) == 0;
  if (written && closed) {
    g_problem = Problem::None;
    return true;
  }
  g_problem = ProblemOf(error != 0 ? error : EIO);
  return false;
}

bool Append(const PendingRecords::Record* record) {
  char bytes[LogRecord::kRecordSize];
  int length = 0;
  if (record != nullptr) {
    if (!Compose(*record, bytes, &length)) return false;  // no stamp, ever
  } else if (PendingRecords::Count() == 0) {
    return true;
  }
  if (AppendAll(bytes, length)) {
    PendingRecords::Clear();
    return true;
  }
  if (record != nullptr) PendingRecords::Add(*record);
  return false;
}

}  // namespace

void SetPath(const char* logPath) {
  CopyText(g_logPath, sizeof g_logPath, logPath);
  PendingRecords::Load();
}

void ChangePath(const char* logPath) { CopyText(g_logPath, sizeof g_logPath, logPath); }

const char* Path() { return g_logPath; }

bool FormatTimeStamp(Timestamp moment, char (&stamp)[kStampLength + 1]) {
  LogRecord::LocalFields local;
  return LogRecord::ToLocalFields(moment, &local) && LogRecord::FormatStamp(local, stamp);
}

bool AppendAnswer(const char* answer, Timestamp now) {
  PendingRecords::Record record{};
  record.moment = now;
  CopyText(record.answer, kAnswerSize, answer);
  return Append(&record);
}

bool AppendQuitMarker(Timestamp quitTime) {
  PendingRecords::Record record{};
  record.quitMarker = true;
  record.moment = quitTime;
  return Append(&record);
}

bool WritePending() { return Append(nullptr); }

int PendingCount() { return PendingRecords::Count(); }

Problem LastProblem() { return g_problem; }

}  // namespace ActivityLog
