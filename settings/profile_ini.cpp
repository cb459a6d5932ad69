// The profile seam on systems without the Windows profile functions: reads and
// writes the same hand-editable INI text those functions do.
//
// Every call opens the file, reads it once into memory and closes it again;
// lines are scanned in place, never copied. A write builds the new text in
// one buffer and puts it in place with a rename, so the file on disk is always
// either the old or the new text, never half of each.
#include "profile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Blanks around names and values; line breaks end the line before this.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

struct Span {
  const char* begin;
  const char* end;
};

Span Trim(const char* begin, const char* end) {
  while (begin < end && IsBlank(*begin)) ++begin;
  while (end > begin && IsBlank(end[-1])) --end;
  return {begin, end};
}

Span TrimText(const char* text) { return Trim(text, text + std::strlen(text)); }

bool SameName(Span a, Span b) {
  if (a.end - a.begin != b.end - b.begin) return false;
  for (const char *p = a.begin, *q = b.begin; p < a.end; ++p, ++q) {
    if (FoldAscii(*p) != FoldAscii(*q)) return false;
  }
  return true;
}

// The whole file in memory, or nothing.
struct FileText {
  char* data = nullptr;
  size_t size = 0;
  ~FileText() { std::free(data); }
};

enum class LoadResult { Loaded, Missing, Failed };

// Reads everything from an open descriptor of a regular file.
LoadResult ReadAll(int fd, const struct stat& info, FileText& file) {
  size_t capacity = static_cast<size_t>(info.st_size);
  file.data = static_cast<char*>(std::malloc(capacity + 1));
  if (file.data == nullptr) return LoadResult::Failed;
  size_t size = 0;
  while (size < capacity) {
    ssize_t n = read(fd, file.data + size, capacity - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return LoadResult::Failed;
    if (n == 0) break;  // shrank under us: what was there is the text
    size += static_cast<size_t>(n);
  }
  file.size = size;
  return LoadResult::Loaded;
}

// Only regular files count: a FIFO would block, a device never ends.
LoadResult LoadForReading(const char* path, FileText& file) {
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? LoadResult::Missing : LoadResult::Failed;
  struct stat info;
  LoadResult result = LoadResult::Failed;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) result = ReadAll(fd, info, file);
  close(fd);
  return result;
}

// One line of the file: its text without the line break, and where the next
// line starts.
struct Line {
  const char* begin;
  const char* end;
  const char* next;
};

// Splits text into lines; CR LF, a lone LF and a lone CR each end a line. The
// next CR and the next LF are each found with memchr and remembered until
// passed, so every byte is searched once, whichever line ends the file uses.
class Lines {
 public:
  Lines(const char* begin, const char* end)
      : p_(begin), end_(end), cr_(Search('\r')), lf_(Search('\n')) {}

  bool Next(Line& line) {
    if (p_ >= end_) return false;
    if (cr_ < p_) cr_ = Search('\r');
    if (lf_ < p_) lf_ = Search('\n');
    line.begin = p_;
    line.end = cr_ < lf_ ? cr_ : lf_;
    const char* next = line.end;
    if (next < end_ && *next == '\r') ++next;
    if (next < end_ && *next == '\n') ++next;
    line.next = p_ = next;
    return true;
  }

 private:
  const char* Search(char c) const {
    if (p_ == end_) return end_;  // also the null text of a missing file
    const void* hit = std::memchr(p_, c, static_cast<size_t>(end_ - p_));
    return hit != nullptr ? static_cast<const char*>(hit) : end_;
  }

  const char* p_;
  const char* end_;
  const char* cr_;
  const char* lf_;
};

// A section header "[name]" (up to the last ']'), its name trimmed.
bool HeaderName(Span text, Span& name) {
  if (text.begin == text.end || *text.begin != '[') return false;
  const char* close = text.end;
  while (close > text.begin && close[-1] != ']') --close;
  if (close == text.begin) return false;
  name = Trim(text.begin + 1, close - 1);
  return true;
}

// Where a key stands in the file, or where it would be added.
struct Place {
  bool sectionFound = false;
  bool keyFound = false;
  const char* keyLine = nullptr;     // start of the key's line
  const char* valueBegin = nullptr;  // value, trimmed
  const char* valueEnd = nullptr;
  const char* keyLineNext = nullptr; // after the key's line break
  const char* insertAt = nullptr;    // after the section's last non-blank line
};

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// Only the first section of a name counts and the first of its keys wins,
// as with the Windows functions.
Place Find(const char* data, size_t size, Span section, Span key) {
  Place place;
  const char* end = data + size;
  const char* p = data;
  // An editor's UTF-8 mark would otherwise hide the first section's header.
  if (size >= 3 && std::memcmp(data, kUtf8Mark, 3) == 0) p += 3;
  Lines lines(p, end);
  Line line;
  while (lines.Next(line)) {
    Span text = Trim(line.begin, line.end);
    Span name;
    if (HeaderName(text, name)) {
      if (place.sectionFound) break;
      if (SameName(name, section)) {
        place.sectionFound = true;
        place.insertAt = line.next;
      }
      continue;
    }
    if (!place.sectionFound || text.begin == text.end) continue;
    place.insertAt = line.next;
    const char* equals = static_cast<const char*>(std::memchr(text.begin, '=', text.end - text.begin));
    if (equals == nullptr || !SameName(Trim(text.begin, equals), key)) continue;
    Span value = Trim(equals + 1, text.end);
    place.keyFound = true;
    place.keyLine = line.begin;
    place.valueBegin = value.begin;
    place.valueEnd = value.end;
    place.keyLineNext = line.next;
    break;
  }
  return place;
}

// The value as the program sees it: up to a NUL, one pair of matching quotes
// removed.
Span ValueText(const Place& place) {
  Span value{place.valueBegin, place.valueEnd};
  const char* nul = static_cast<const char*>(std::memchr(value.begin, '\0', value.end - value.begin));
  if (nul != nullptr) value.end = nul;
  if (value.end - value.begin >= 2 && (*value.begin == '"' || *value.begin == '\'') &&
      value.end[-1] == *value.begin) {
    ++value.begin;
    --value.end;
  }
  return value;
}

// Looks the key up; false when the file, section or key is absent.
bool FindValue(const char* section, const char* key, const char* path, FileText& file,
               Span& value) {
  if (section == nullptr || key == nullptr || path == nullptr) return false;
  if (LoadForReading(path, file) != LoadResult::Loaded) return false;
  Place place = Find(file.data, file.size, TrimText(section), TrimText(key));
  if (!place.keyFound) return false;
  value = ValueText(place);
  return true;
}

// Leading white space, one sign, digits; clamped to the int range where the
// Windows function would wrap (no sane value of ours comes near either).
int ParseInt(Span text) {
  const char* p = text.begin;
  while (p < text.end && (IsBlank(*p) || IsLineBreak(*p))) ++p;
  bool negative = false;
  if (p < text.end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  long long value = 0;
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  for (; p < text.end && *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > limit) value = limit;
  }
  return static_cast<int>(negative ? -value : value);
}

// --- Writing ---------------------------------------------------------------

// The file a write replaces: a symbolic link keeps pointing at it.
bool WriteTarget(const char* path, char (&target)[PATH_MAX]) {
  struct stat info;
  if (lstat(path, &info) == 0 && S_ISLNK(info.st_mode)) {
    return realpath(path, target) != nullptr;
  }
  if (std::strlen(path) >= sizeof target) return false;
  std::strcpy(target, path);
  return true;
}

// Opening for writing (without truncating) proves the file may be written:
// rename alone would replace even a read-only file.
LoadResult LoadForWriting(const char* path, FileText& file, struct stat& info) {
  int fd = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? LoadResult::Missing : LoadResult::Failed;
  LoadResult result = LoadResult::Failed;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) result = ReadAll(fd, info, file);
  close(fd);
  return result;
}

// The new text, assembled once.
struct Output {
  char* data = nullptr;
  size_t size = 0;
  ~Output() { std::free(data); }
  void Add(const char* text, size_t length) {
    if (length == 0) return;  // also covers the empty text of a missing file
    std::memcpy(data + size, text, length);
    size += length;
  }
  void Add(Span text) { Add(text.begin, static_cast<size_t>(text.end - text.begin)); }
  void Add(const char* text) { Add(text, std::strlen(text)); }
};

bool EndsWithLineBreak(const char* data, size_t size) {
  return size > 0 && IsLineBreak(data[size - 1]);
}

bool EndsWithBlankLine(const char* data, size_t size) {
  if (!EndsWithLineBreak(data, size)) return false;
  size_t n = size - 1;
  if (n > 0 && data[n] == '\n' && data[n - 1] == '\r') --n;
  return n == 0 || IsLineBreak(data[n - 1]);
}

// Builds the file's new text; false when nothing would change.
bool Compose(const FileText& file, Span section, Span key, Span value, Output& out) {
  Place place = Find(file.data, file.size, section, key);
  if (place.keyFound && place.valueEnd - place.valueBegin == value.end - value.begin &&
      std::memcmp(place.valueBegin, value.begin, value.end - value.begin) == 0) {
    return false;
  }
  size_t room = file.size + 2 * static_cast<size_t>(section.end - section.begin) +
                static_cast<size_t>(key.end - key.begin) +
                static_cast<size_t>(value.end - value.begin) + 16;
  out.data = static_cast<char*>(std::malloc(room));
  if (out.data == nullptr) return true;  // reported by the caller as a failed write
  const char* fileEnd = file.data + file.size;
  if (place.keyFound) {
    // Keep the key's spelling and the blanks around '='; new value, CR LF.
    out.Add(Span{file.data, place.valueBegin});
    out.Add(value);
    out.Add("\r\n");
    out.Add(Span{place.keyLineNext, fileEnd});
  } else if (place.sectionFound) {
    out.Add(Span{file.data, place.insertAt});
    if (!EndsWithLineBreak(file.data, place.insertAt - file.data)) out.Add("\r\n");
    out.Add(key);
    out.Add("=");
    out.Add(value);
    out.Add("\r\n");
    out.Add(Span{place.insertAt, fileEnd});
  } else {
    out.Add(Span{file.data, fileEnd});
    if (file.size > 0 && !EndsWithLineBreak(file.data, file.size)) out.Add("\r\n");
    if (out.size > 0 && !EndsWithBlankLine(out.data, out.size)) out.Add("\r\n");
    out.Add("[");
    out.Add(section);
    out.Add("]\r\n");
    out.Add(key);
    out.Add("=");
    out.Add(value);
    out.Add("\r\n");
  }
  return true;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// A fresh file beside the target, so the rename stays on one file system.
int CreateTemporary(const char* target, mode_t mode, char (&name)[PATH_MAX + 32]) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    int length = std::snprintf(name, sizeof name, "%s.%ld-%u.tmp", target,
                               static_cast<long>(getpid()), counter++);
    if (length < 0 || length >= static_cast<int>(sizeof name)) return -1;
    int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Makes the rename itself survive a power loss.
void SyncFolder(const char* target) {
  char folder[PATH_MAX];
  const char* slash = std::strrchr(target, '/');
  if (slash == nullptr) {
    std::strcpy(folder, ".");
  } else if (slash == target) {
    std::strcpy(folder, "/");
  } else {
    size_t length = static_cast<size_t>(slash - target);
    std::memcpy(folder, target, length);
    folder[length] = '\0';
  }
  int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Writes the text to a temporary file, flushes it and renames it over the
// target. On any failure the temporary file goes and the target is untouched.
bool Replace(const char* target, const Output& text, bool existed, const struct stat& old) {
  char temporary[PATH_MAX + 32];
  int fd = CreateTemporary(target, existed ? (old.st_mode & 07777) : 0666, temporary);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, text.data, text.size);
  if (ok && existed) {
    // The umask must not narrow the bits the user gave the file; owner kept
    // where we may (when root writes someone else's file).
    ok = fchmod(fd, old.st_mode & 07777) == 0;
    if (ok && (old.st_uid != geteuid() || old.st_gid != getegid())) {
      int ignored = fchown(fd, old.st_uid, old.st_gid);
      (void)ignored;
    }
  }
  ok = ok && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  ok = ok && rename(temporary, target) == 0;
  if (!ok) {
    unlink(temporary);
    return false;
  }
  SyncFolder(target);
  return true;
}

}  // namespace

int ProfileReadString(const char* section, const char* key, const char* fallback,
                      char* buffer, int size, const char* path) {
  if (buffer == nullptr || size <= 0) return 0;
  FileText file;
  Span value;
  if (!FindValue(section, key, path, file, value)) {
    if (fallback == nullptr) fallback = "";
    value = {fallback, fallback + std::strlen(fallback)};
  }
  size_t length = static_cast<size_t>(value.end - value.begin);
  if (length > static_cast<size_t>(size - 1)) length = static_cast<size_t>(size - 1);
  std::memcpy(buffer, value.begin, length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

int ProfileReadInt(const char* section, const char* key, int fallback, const char* path) {
  FileText file;
  Span value;
  if (!FindValue(section, key, path, file, value)) return fallback;
  return ParseInt(value);
}

bool ProfileWriteString(const char* section, const char* key, const char* value,
                        const char* path) {
  // A null key or value would delete with the Windows functions; the program
  // never asks for that, so it is refused rather than half supported.
  if (section == nullptr || key == nullptr || value == nullptr || path == nullptr) return false;
  Span sectionName = TrimText(section);
  Span keyName = TrimText(key);
  if (sectionName.begin == sectionName.end || keyName.begin == keyName.end) return false;
  Span valueText = TrimText(value);

  char target[PATH_MAX];
  if (!WriteTarget(path, target)) return false;
  FileText file;
  struct stat old{};
  LoadResult loaded = LoadForWriting(target, file, old);
  if (loaded == LoadResult::Failed) return false;

  Output text;
  if (!Compose(file, sectionName, keyName, valueText, text)) return true;  // already so
  if (text.data == nullptr) return false;
  return Replace(target, text, loaded == LoadResult::Loaded, old);
}
