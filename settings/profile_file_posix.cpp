// The file side of our INI layer on POSIX systems (profile_file.h): read
// with open/read, replaced with rename; a new file is the user's alone
// (0600): it holds the diary's recent answers.
#include "profile_file.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ProfileFile::Load;
using IniText::Bytes;

// Reads everything from an open descriptor of a regular file.
Load ReadAll(int fd, const struct stat& info, Bytes& file) {
  size_t capacity = static_cast<size_t>(info.st_size);
  char* data = file.Extend(capacity);
  if (data == nullptr && capacity > 0) return Load::Failed;
  size_t size = 0;
  while (size < capacity) {
    ssize_t n = read(fd, data + size, capacity - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Load::Failed;
    if (n == 0) break;  // shrank under us: what was there is the text
    size += static_cast<size_t>(n);
  }
  file.ShrinkTo(size);
  return Load::Loaded;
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
Load LoadForWriting(const char* path, Bytes& file, struct stat& info) {
  int fd = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Load::Missing : Load::Failed;
  Load result = Load::Failed;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) result = ReadAll(fd, info, file);
  close(fd);
  return result;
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

constexpr mode_t kNewFileMode = 0600;

// The folder part of a path ("." for a bare name).
void FolderOf(const char* target, char (&folder)[PATH_MAX]) {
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
}

// The process id in a temporary file's name "<name>.<pid>-<n>.tmp" made for
// `name`, or 0 when the entry is not one of ours.
long TemporaryOwner(const char* entry, const char* name) {
  size_t length = std::strlen(name);
  if (std::strncmp(entry, name, length) != 0 || entry[length] != '.') return 0;
  char* end = nullptr;
  long pid = std::strtol(entry + length + 1, &end, 10);
  if (pid <= 0 || *end != '-') return 0;
  std::strtoul(end + 1, &end, 10);
  return std::strcmp(end, ".tmp") == 0 ? pid : 0;
}

// A writer killed between creating its temporary file and the rename leaves
// the file behind; the next write removes those whose writer is gone.
void RemoveLeftovers(const char* target) {
  char folder[PATH_MAX];
  FolderOf(target, folder);
  const char* slash = std::strrchr(target, '/');
  const char* name = slash != nullptr ? slash + 1 : target;
  DIR* dir = opendir(folder);
  if (dir == nullptr) return;
  while (const struct dirent* entry = readdir(dir)) {
    long pid = TemporaryOwner(entry->d_name, name);
    if (pid == 0 || pid == static_cast<long>(getpid())) continue;
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // still at work
    char leftover[PATH_MAX + 300];
    int length = std::snprintf(leftover, sizeof leftover, "%s/%s", folder, entry->d_name);
    if (length > 0 && length < static_cast<int>(sizeof leftover)) unlink(leftover);
  }
  closedir(dir);
}

// A fresh file beside the target, so the rename stays on one file system.
int CreateTemporary(const char* target, mode_t mode, char (&name)[PATH_MAX + 32]) {
  // The process's one count: every writer in it, on any thread, takes a
  // name no other has taken.
  static std::atomic<unsigned> counter{0};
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
  FolderOf(target, folder);
  int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The fallback where no file may be made beside the target: the new text
// over the old, cut to its length, flushed. Not atomic, but it is what the
// Windows functions do everywhere.
bool RewriteInPlace(const char* target, const Bytes& text) {
  int fd = open(target, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, text.data(), text.size()) &&
            ftruncate(fd, static_cast<off_t>(text.size())) == 0 && fsync(fd) == 0;
  return (close(fd) == 0) && ok;
}

// Writes the text to a temporary file, flushes it and renames it over the
// target. On any failure the temporary file goes and the target is untouched.
bool Replace(const char* target, const Bytes& text, bool existed, const struct stat& old) {
  RemoveLeftovers(target);
  char temporary[PATH_MAX + 32];
  int fd = CreateTemporary(target, existed ? (old.st_mode & 07777) : kNewFileMode, temporary);
  if (fd < 0) {
    bool folderRefused = errno == EACCES || errno == EPERM;
    return existed && folderRefused && RewriteInPlace(target, text);
  }
  bool ok = WriteAll(fd, text.data(), text.size());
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

namespace ProfileFile {

// Only regular files count: a FIFO would block, a device never ends.
Load Read(const char* path, Bytes& bytes) {
  if (path == nullptr) return Load::Failed;
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Load::Missing : Load::Failed;
  struct stat info;
  Load result = Load::Failed;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) result = ReadAll(fd, info, bytes);
  close(fd);
  return result;
}

bool Update(const char* path, Composer compose, void* request) {
  char target[PATH_MAX];
  if (path == nullptr || !WriteTarget(path, target)) return false;
  Bytes file;
  struct stat old{};
  Load loaded = LoadForWriting(target, file, old);
  if (loaded == Load::Failed) return false;
  Bytes bytes;
  IniText::Edit edit = compose(file.data(), file.size(), request, bytes);
  if (edit == IniText::Edit::Unchanged) return true;  // already so
  if (edit != IniText::Edit::Changed) return false;
  return Replace(target, bytes, loaded == Load::Loaded, old);
}

// The Linux program's text is UTF-8, as the file's characters are.
bool ProgramText(std::string_view value, Bytes& text) {
  text.Append(value);
  return !text.failed();
}

bool FileCharacters(const char* value, Bytes& text) {
  text.Append(value, std::strlen(value));
  return !text.failed();
}

}  // namespace ProfileFile
