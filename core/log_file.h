// LogFile: the activity log's calls to the system, one file per system:
// log_file_posix.cpp (open, ftruncate, fsync, fseeko) and log_file_win32.cpp
// (the C runtime's fopen, _chsize, _commit, _fseeki64). ActivityLog opens,
// writes and closes the log through them; LogTail finds the log's end with
// Seek and Tell. A call that fails leaves errno saying why.
#pragma once
#include <cstdint>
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

// Moves the stream to `offset` from `whence` (SEEK_SET, SEEK_END) and tells
// where it stands (-1 on failure), in 64 bits also where long has 32
// (Windows): a log may pass 2 GB.
bool Seek(std::FILE* file, std::int64_t offset, int whence);
std::int64_t Tell(std::FILE* file);

}  // namespace LogFile
