#include "log_file.h"

#include <io.h>

namespace LogFile {

// No permission bits here: the file takes its folder's access rules.
std::FILE* OpenForAppending(const char* path) { return std::fopen(path, "a+b"); }

bool CutTo(std::FILE* file, long length) {
  std::fflush(file);
  return _chsize(_fileno(file), length) == 0;
}

bool FlushToDevice(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
  return _commit(_fileno(file)) == 0;
}

bool Seek(std::FILE* file, std::int64_t offset, int whence) {
  return _fseeki64(file, offset, whence) == 0;
}

std::int64_t Tell(std::FILE* file) { return _ftelli64(file); }

}  // namespace LogFile
