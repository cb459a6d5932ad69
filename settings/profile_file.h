// ProfileFile: the file side of our INI layer, one per system:
// profile_file_posix.cpp (open, rename) and profile_file_win32.cpp
// (CreateFile, MoveFileEx). profile_ini.cpp is the caller; the text rules
// are IniText's (ini_text.h), the same on both.
//
// Every call opens the file, reads it once into memory and closes it again;
// nothing is held open or cached between calls. A write puts the new text in
// a temporary file beside the old one ("<name>.<process id>-<n>.tmp"),
// flushes it to the device and puts it in the old file's place in one step,
// so the file is always either the old or the new text, never half of each.
// Only where the folder may not be written but the file may (a shared or
// locked-down folder) is the file rewritten in place. The temporary file of
// a writer killed before that step is removed by the next write.
#pragma once
#include <cstddef>
#include <string_view>

#include "ini_text.h"

namespace ProfileFile {

enum class Load { Loaded, Missing, Failed };

// The whole of a regular file (a device or a folder is Failed).
Load Read(const char* path, IniText::Bytes& bytes);

// Builds the new file bytes from the old ones (none for a missing file);
// only Edit::Changed makes a write.
using Composer = IniText::Edit (*)(const char* data, size_t size, void* request,
                                   IniText::Bytes& bytes);

// Reads the file for writing (which proves it may be written), has `compose`
// build the new bytes and puts them in place. True when the file holds them
// or nothing had to change; false when nothing was changed on disk.
bool Update(const char* path, Composer compose, void* request);

// A value read from a file that holds characters (FileText::Unicode, UTF-8
// here), as the program's text: the ANSI code page on Windows, where a
// character it lacks becomes '?', as the Windows functions give it; UTF-8
// as it is elsewhere. False when memory ran out.
bool ProgramText(std::string_view value, IniText::Bytes& text);

// The other way: a value of the program (terminated) as the UTF-8 text to
// store in such a file. False when memory ran out.
bool FileCharacters(const char* value, IniText::Bytes& text);

}  // namespace ProfileFile
