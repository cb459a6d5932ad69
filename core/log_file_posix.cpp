/*
 * Carries out the log's file calls with POSIX descriptors beneath a C stream.
 */
#include "log_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace LogFile {

std::FILE* OpenForAppending(const char* path) {
  int fd = open(path, O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "a+b");
  // The stream owns the descriptor only once fdopen succeeds; after a failure nothing else would
  // close it.
  if (file == nullptr) close(fd);
  return file;
}

bool CutTo(std::FILE* file, long length) {
  std::fflush(file);
  return ftruncate(fileno(file), length) == 0;
}

bool FlushToDevice(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
  return fsync(fileno(file)) == 0;
}

bool Seek(std::FILE* file, std::int64_t offset, int whence) {
  return fseeko(file, static_cast<off_t>(offset), whence) == 0;
}

std::int64_t Tell(std::FILE* file) { return static_cast<std::int64_t>(ftello(file)); }

}  // namespace LogFile
