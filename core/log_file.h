// LogFile: the activity log's calls to the system, one file per system:
// log_file_posix.cpp (open, ftruncate, fsync) and log_file_win32.cpp (the C
// runtime's fopen, _chsize, _commit). ActivityLog is the only caller; it
// reads and writes through the returned stream and closes it itself. A call
// that fails leaves errno saying why.
#pragma once
#include <cstdio>

namespace LogFile {

// Opens the log for reading and appending, making it when it is missing:
// the diary is the user's alone, so a new log is readable by its owner only
// where the system has such bits. Null when it cannot be opened.
std::FILE* OpenForAppending(const char* path);

// Flushes the stream and cuts the file to `length` bytes.
bool CutTo(std::FILE* file, long length);

// Flushes the stream and the file's bytes to the device.
bool FlushToDevice(std::FILE* file);

}  // namespace LogFile
