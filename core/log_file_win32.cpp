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

}  // namespace LogFile
