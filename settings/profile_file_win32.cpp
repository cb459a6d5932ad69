// The file side of our INI layer on Windows (profile_file.h): the one file of
// the settings module that includes <windows.h>. The system's own profile
// functions rewrite the whole file in place, so a program killed inside a
// write leaves it empty or cut; here the new text goes to a temporary file,
// flushed, and MoveFileEx puts it over the old one in one step.
//
// A bare file name means the file in the Windows folder, as with the
// Windows functions (VEK.EXE gives one when its own name has no extension).
#include "profile_file.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include <windows.h>

#include "utf8.h"

namespace {

using IniText::Bytes;
using ProfileFile::Load;

// Reads the rest of an open file; only files on a disk count (a device such
// as NUL or COM1 is no settings file).
Load ReadAll(HANDLE file, Bytes& bytes) {
  LARGE_INTEGER size;
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) return Load::Failed;
  if (size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > 0x7FFFFFFF) {
    return Load::Failed;
  }
  const DWORD capacity = static_cast<DWORD>(size.QuadPart);
  char* data = bytes.Extend(capacity);
  if (data == nullptr && capacity > 0) return Load::Failed;
  DWORD total = 0;
  while (total < capacity) {
    DWORD n = 0;
    if (!ReadFile(file, data + total, capacity - total, &n, nullptr)) return Load::Failed;
    if (n == 0) break;  // shrank under us: what was there is the text
    total += n;
  }
  bytes.ShrinkTo(total);
  return Load::Loaded;
}

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Others may read, write, rename or delete the file while we hold it: a
// reader must never stand in the way of a writer's replace.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

Load ReadFileBytes(const char* path, DWORD access, Bytes& bytes) {
  HANDLE file = CreateFileA(path, access, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return IsMissing(GetLastError()) ? Load::Missing : Load::Failed;
  Load result = ReadAll(file, bytes);
  CloseHandle(file);
  return result;
}

bool WriteAll(HANDLE file, const char* data, size_t size) {
  while (size > 0) {
    DWORD n = 0;
    DWORD chunk = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
    if (!WriteFile(file, data, chunk, &n, nullptr) || n == 0) return false;
    data += n;
    size -= n;
  }
  return true;
}

// Text put together in a path buffer: cut short means it did not fit
// (plain code rather than snprintf, whose mingw version would double the
// size of VEK.EXE).
class PathText {
 public:
  explicit PathText(char (&buffer)[MAX_PATH]) : buffer_(buffer) { buffer_[0] = '\0'; }
  PathText& Add(const char* text, size_t length) {
    if (length >= MAX_PATH - length_) {
      fits_ = false;
      return *this;
    }
    std::memcpy(buffer_ + length_, text, length);
    length_ += length;
    buffer_[length_] = '\0';
    return *this;
  }
  PathText& Add(const char* text) { return Add(text, std::strlen(text)); }
  PathText& AddNumber(unsigned long number) {
    char digits[16];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number != 0);
    while (count > 0) Add(&digits[--count], 1);
    return *this;
  }
  bool fits() const { return fits_; }

 private:
  char* buffer_;
  size_t length_ = 0;
  bool fits_ = true;
};

// Where the file's name starts: after the last '\' or '/' (or a drive's ':').
const char* NameOf(const char* path) {
  const char* name = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
  }
  return name;
}

// The process id in a temporary file's name "<name>.<pid>-<n>.tmp" made for
// `name`, or 0 when the entry is not one of ours.
unsigned long TemporaryOwner(const char* entry, const char* name) {
  size_t length = std::strlen(name);
  if (_strnicmp(entry, name, length) != 0 || entry[length] != '.') return 0;
  char* end = nullptr;
  unsigned long pid = std::strtoul(entry + length + 1, &end, 10);
  if (pid == 0 || *end != '-') return 0;
  std::strtoul(end + 1, &end, 10);
  return _stricmp(end, ".tmp") == 0 ? pid : 0;
}

// Whether the process is gone for good (a process still alive, or one we
// may not look at, keeps its file).
bool ProcessGone(unsigned long pid) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
  bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

// A writer killed between creating its temporary file and the replace
// leaves the file behind; the next write removes those whose writer is gone.
void RemoveLeftovers(const char* target) {
  char pattern[MAX_PATH];
  if (!PathText(pattern).Add(target).Add(".*.tmp").fits()) return;
  const size_t folderLength = static_cast<size_t>(NameOf(target) - target);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    unsigned long pid = TemporaryOwner(found.cFileName, NameOf(target));
    if (pid == 0 || pid == GetCurrentProcessId() || !ProcessGone(pid)) continue;
    char leftover[MAX_PATH];
    if (PathText(leftover).Add(target, folderLength).Add(found.cFileName).fits()) {
      DeleteFileA(leftover);
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

// A fresh file beside the target, so the replace stays on one volume.
HANDLE CreateTemporary(const char* target, DWORD attributes, char (&name)[MAX_PATH]) {
  // The process's one count: every writer in it, on any thread, takes a
  // name no other has taken.
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    PathText text(name);
    text.Add(target).Add(".").AddNumber(GetCurrentProcessId()).Add("-").AddNumber(counter++);
    if (!text.Add(".tmp").fits()) {
      SetLastError(ERROR_FILENAME_EXCED_RANGE);
      return INVALID_HANDLE_VALUE;
    }
    HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

// The fallback where no file may be made beside the target: the new text
// over the old, cut to its length, flushed. Not atomic, but it is what the
// Windows functions do everywhere.
bool RewriteInPlace(const char* target, const Bytes& text) {
  HANDLE file = CreateFileA(target, GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = WriteAll(file, text.data(), text.size()) && SetEndOfFile(file) &&
            FlushFileBuffers(file);
  return CloseHandle(file) && ok;
}

// Writes the text to a temporary file, flushes it and moves it over the
// target. On any failure the temporary file goes and the target is untouched.
bool Replace(const char* target, const Bytes& text, bool existed) {
  RemoveLeftovers(target);
  // The new file looks as the old one did (hidden, say); read-only it was
  // not, or it could not have been opened for writing.
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  if (existed) {
    DWORD old = GetFileAttributesA(target);
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                       FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (old != INVALID_FILE_ATTRIBUTES && (old & kept) != 0) attributes = old & kept;
  }
  char temporary[MAX_PATH];
  HANDLE file = CreateTemporary(target, attributes, temporary);
  if (file == INVALID_HANDLE_VALUE) {
    // A folder that refuses new files, or a name too long for one more
    // suffix: the old file is all there is to write.
    DWORD error = GetLastError();
    bool folderRefused = error == ERROR_ACCESS_DENIED || error == ERROR_FILENAME_EXCED_RANGE ||
                         error == ERROR_WRITE_PROTECT;
    return existed && folderRefused && RewriteInPlace(target, text);
  }
  bool ok = WriteAll(file, text.data(), text.size()) && FlushFileBuffers(file);
  ok = CloseHandle(file) && ok;
  if (!ok) {
    DeleteFileA(temporary);
    return false;
  }
  if (MoveFileExA(temporary, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  // Another program holds the file open (an editor, a backup; under Wine
  // any open handle): it cannot be replaced, but may still be written.
  DWORD error = GetLastError();
  DeleteFileA(temporary);
  bool heldOpen = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
  return existed && heldOpen && RewriteInPlace(target, text);
}

// UTF-16 units of UTF-8 text as our layer reads it (ini_text.h): a
// character, the three bytes of an unpaired half standing for that half,
// and any other byte that is no character a U+FFFD.
bool Utf16Units(std::string_view text, Bytes& units) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = p + text.size();
  auto put = [&](unsigned unit) {
    const wchar_t c = static_cast<wchar_t>(unit);
    units.Append(reinterpret_cast<const char*>(&c), sizeof c);
  };
  while (p < end) {
    std::uint32_t c = 0;
    int length = Utf8::CharacterAt(p, end, &c);
    if (length == 0 && end - p >= 3 && p[0] == 0xED && (p[1] & 0xE0) == 0xA0 &&
        (p[2] & 0xC0) == 0x80) {
      c = 0xD000 | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
      length = 3;
    } else if (length == 0) {
      c = 0xFFFD;
      length = 1;
    }
    if (c >= 0x10000) {
      put(0xD800 + ((c - 0x10000) >> 10));
      put(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      put(c);
    }
    p += length;
  }
  return !units.failed();
}

// The file a path names: a bare name is in the Windows folder.
bool FullPath(const char* path, char (&full)[MAX_PATH]) {
  if (path == nullptr) return false;
  PathText text(full);
  if (NameOf(path) == path) {
    char folder[MAX_PATH];
    UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    text.Add(folder, length).Add("\\");
  }
  return text.Add(path).fits();
}

}  // namespace

namespace ProfileFile {

Load Read(const char* given, Bytes& bytes) {
  char path[MAX_PATH];
  if (!FullPath(given, path)) return Load::Failed;
  return ReadFileBytes(path, GENERIC_READ, bytes);
}

bool Update(const char* given, Composer compose, void* request) {
  char path[MAX_PATH];
  if (!FullPath(given, path)) return false;
  // Opening for writing proves the file may be written: MoveFileEx would
  // fail over a read-only file only after the temporary file was made. The
  // read-only mark is asked for too: an administrator (root under Wine) may
  // open such a file for writing all the same.
  DWORD attributes = GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return false;
  }
  Bytes file;
  Load loaded = ReadFileBytes(path, GENERIC_READ | GENERIC_WRITE, file);
  if (loaded == Load::Failed) return false;
  Bytes bytes;
  IniText::Edit edit = compose(file.data(), file.size(), request, bytes);
  if (edit == IniText::Edit::Unchanged) return true;  // already so
  if (edit != IniText::Edit::Changed) return false;
  return Replace(path, bytes, loaded == Load::Loaded);
}

bool ProgramText(std::string_view value, Bytes& text) {
  Bytes units;
  if (!Utf16Units(value, units)) return false;
  const int count = static_cast<int>(units.size() / sizeof(wchar_t));
  if (count == 0) return true;
  const wchar_t* wide = reinterpret_cast<const wchar_t*>(units.data());
  int size = WideCharToMultiByte(CP_ACP, 0, wide, count, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return true;  // nothing the code page can show
  char* out = text.Extend(static_cast<size_t>(size));
  if (out == nullptr) return false;
  WideCharToMultiByte(CP_ACP, 0, wide, count, out, size, nullptr, nullptr);
  return true;
}

bool FileCharacters(const char* value, Bytes& text) {
  const int length = static_cast<int>(std::strlen(value));
  if (length == 0) return true;
  int count = MultiByteToWideChar(CP_ACP, 0, value, length, nullptr, 0);
  if (count <= 0) return true;
  Bytes units;
  wchar_t* wide =
      reinterpret_cast<wchar_t*>(units.Extend(static_cast<size_t>(count) * sizeof(wchar_t)));
  if (wide == nullptr) return false;
  MultiByteToWideChar(CP_ACP, 0, value, length, wide, count);
  for (int i = 0; i < count; ++i) {
    std::uint32_t c = static_cast<std::uint16_t>(wide[i]);
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<std::uint16_t>(wide[++i]) - 0xDC00);
    }
    char bytes[4];
    text.Append(bytes, static_cast<size_t>(Utf8::Encode(c, bytes)));
  }
  return !text.failed();
}

}  // namespace ProfileFile
