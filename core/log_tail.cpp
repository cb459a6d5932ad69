#include "log_tail.h"

#include <cstring>
#include <vector>

#include <sys/stat.h>

#include "civil_time.h"
#include "log_file.h"
#include "log_reader.h"
#include "log_record.h"

namespace LogTail {

namespace {

// Far before any stamp: the earliest reading of a repeated hour.
constexpr Timestamp kFarPast = INT64_MIN / 4;

// Whether the line is a record (answer or marker) stamped before `before`.
bool RecordBefore(const char* line, int length, Timestamp before, StampClock& clock) {
  if (length > 0 && line[length - 1] == '\r') --length;
  LogRecord::LineView view;
  LogRecord::Kind kind = LogRecord::ParseLineView(line, length, &view);
  if (kind != LogRecord::Kind::Answer && !LogRecord::IsMarker(kind)) return false;
  const LogRecord::LocalFields& f = view.when;
  std::int64_t local = CivilTime::LocalSeconds({f.year, f.month, f.day, f.hour, f.minute, f.second});
  return clock.ToInstant(local, kFarPast) < before;
}

}  // namespace

bool SeekTo(std::FILE* file, std::int64_t offset) { return LogFile::Seek(file, offset, SEEK_SET); }

bool IsPlainFile(std::FILE* file) {
  struct stat info;
  return fstat(fileno(file), &info) == 0 && (info.st_mode & S_IFMT) == S_IFREG;
}

std::int64_t TailStart(std::FILE* file, Timestamp before, StampClock& clock, std::size_t block) {
  if (!LogFile::Seek(file, 0, SEEK_END)) return 0;
  const std::int64_t size = LogFile::Tell(file);
  if (size <= 0) return 0;
  if (block < 1) block = 1;
  // Each step looks at the lines that start in [from, scanEnd). It holds
  // the byte before `from`, to tell whether a line starts there, and the
  // longest line's length past scanEnd, so those lines are whole.
  const std::int64_t reach = kLongestLine + 2;  // with its CR LF
  std::vector<char> buffer(block + 1 + static_cast<std::size_t>(reach));
  std::int64_t scanEnd = size;
  while (scanEnd > 0) {
    std::int64_t from = scanEnd > static_cast<std::int64_t>(block) ? scanEnd - static_cast<std::int64_t>(block) : 0;
    std::int64_t base = from > 0 ? from - 1 : 0;
    // (A folder may tell the largest size there is.)
    std::int64_t dataEnd = size - scanEnd > reach ? scanEnd + reach : size;
    if (!LogFile::Seek(file, base, SEEK_SET)) return -1;
    std::size_t want = static_cast<std::size_t>(dataEnd - base);
    std::size_t got = std::fread(buffer.data(), 1, want, file);
    if (got < want) {
      if (std::ferror(file)) return -1;
      dataEnd = base + static_cast<std::int64_t>(got);  // cut short meanwhile
    }
    const char* data = buffer.data();
    for (std::int64_t start = scanEnd - 1; start >= from; --start) {
      if (start > 0 && data[start - 1 - base] != '\n') continue;
      if (start >= dataEnd) continue;
      const char* line = data + (start - base);
      const void* end = std::memchr(line, '\n', static_cast<std::size_t>(dataEnd - start));
      if (end == nullptr) continue;  // a torn last line, or longer than any record
      int length = static_cast<int>(static_cast<const char*>(end) - line);
      if (length <= kLongestLine && RecordBefore(line, length, before, clock)) return start;
    }
    scanEnd = from;
  }
  return 0;
}

}  // namespace LogTail
