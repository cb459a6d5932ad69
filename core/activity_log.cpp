#include "activity_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "log_file.h"
#include "text.h"

namespace {

using Problem = ActivityLog::Problem;
using Record = PendingRecords::Record;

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
  if (last == LogRecord::kEndOfFileMark && LogFile::CutTo(file, length - 1)) {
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

bool Compose(const Record& record, char (&bytes)[LogRecord::kRecordSize],
             int* length) {
  LogRecord::LocalFields local;
  *length = 0;
  if (!LogRecord::ToLocalFields(record.moment, &local)) return false;
  *length = record.marker ? LogRecord::ComposeMarker(record.markerKind, local, bytes)
                          : LogRecord::ComposeAnswer(local, record.answer, bytes);
  return *length > 0;
}

bool WriteRecord(std::FILE* file, const Record& record) {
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
// tail is read, since the log may be large; on the stack, so two logs may
// look at once.
int AlreadyInLog(std::FILE* file, long length, const PendingRecords& pending) {
  if (pending.Count() == 0 || length <= 0) return 0;
  char tail[kTailBytes];
  long start = length > kTailBytes ? length - kTailBytes : 0;
  if (std::fseek(file, start, SEEK_SET) != 0) return 0;
  long size = static_cast<long>(std::fread(tail, 1, static_cast<size_t>(length - start), file));
  // The first line starts where the log's readers start it.
  long firstLine = start == 0 ? LogRecord::ByteOrderMarkLength(tail, static_cast<int>(size)) : -1;
  long from = 0;
  int found = 0;
  for (; found < pending.Count(); ++found) {
    char bytes[LogRecord::kRecordSize];
    int recordLength;
    if (!Compose(pending.At(found), bytes, &recordLength)) continue;  // never written
    long at = FindLine(tail, size, from, firstLine, bytes, recordLength);
    if (at < 0) break;
    from = at + recordLength;
  }
  return found;
}

}  // namespace

// Opens the log and never holds it. The waiting records, oldest first, then
// the new record's bytes (if any) go in, each in one write, so a reader never sees half of
// one, and reach the device before this returns; if any fails, everything
// written by this call is cut off again and waits.
bool ActivityLog::AppendAll(const char* bytes, int length) {
  if (path_[0] == '\0') {
    problem_ = Problem::PathTooLong;
    return false;
  }
  errno = 0;
  std::FILE* file = LogFile::OpenForAppending(path_);
  if (file == nullptr) {
    problem_ = ProblemOf(errno);
    return false;
  }
  bool torn = false;
  long before = PrepareEnd(file, &torn);
  int already = before >= 0 ? AlreadyInLog(file, before, pending_) : 0;
  bool anyBytes = already < pending_.Count() || length > 0;
  std::fseek(file, 0, SEEK_END);
  errno = 0;
  bool written = before >= 0 && (!torn || !anyBytes || std::fwrite("\r\n", 1, 2, file) == 2);
  for (int i = already; written && i < pending_.Count(); ++i) {
    written = WriteRecord(file, pending_.At(i));
  }
  if (written && length > 0) {
    written = std::fwrite(bytes, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
  }
  written = written && LogFile::FlushToDevice(file);
  int error = errno;
  // Half a record would glue the next one to it: cut back what went in.
  if (!written && before >= 0) LogFile::CutTo(file, before);
  bool closed = std::fclose(file) == 0;
  if (written && closed) {
    problem_ = Problem::None;
    return true;
  }
  problem_ = ProblemOf(error != 0 ? error : EIO);
  return false;
}

bool ActivityLog::Append(const Record* record) {
  char bytes[LogRecord::kRecordSize] = "";
  int length = 0;
  if (record != nullptr) {
    if (!Compose(*record, bytes, &length)) return false;  // no stamp, ever
  } else if (pending_.Count() == 0) {
    return true;
  }
  if (AppendAll(bytes, length)) {
    pending_.Clear();
    return true;
  }
  if (record != nullptr) pending_.Add(*record);
  return false;
}

void ActivityLog::SetPath(const char* logPath) {
  CopyText(path_, sizeof path_, logPath);
  pending_.Load();
}

void ActivityLog::ChangePath(const char* logPath) { CopyText(path_, sizeof path_, logPath); }

bool ActivityLog::FormatTimeStamp(Timestamp moment, char (&stamp)[kStampLength + 1]) {
  LogRecord::LocalFields local;
  return LogRecord::ToLocalFields(moment, &local) && LogRecord::FormatStamp(local, stamp);
}

bool ActivityLog::AppendAnswer(const char* answer, Timestamp now) {
  Record record{};
  record.moment = now;
  CopyText(record.answer, kAnswerSize, answer);
  return Append(&record);
}

bool ActivityLog::AppendQuitMarker(Timestamp quitTime) { return AppendMarker(LogRecord::Marker::Quit, quitTime); }

bool ActivityLog::AppendMarker(LogRecord::Marker marker, Timestamp moment) {
  Record record{};
  record.marker = true;
  record.markerKind = marker;
  record.moment = moment;
  return Append(&record);
}

bool ActivityLog::WritePending() { return Append(nullptr); }
