// The profile seam over a text in memory, for fuzzers that drive the real
// settings module without touching a disk: the same text rules as the INI
// layer (ini_text.h), the path ignored.
#pragma once
#include <string>

namespace memory_profile {

// The settings file's whole text.
std::string& Text();

// While true, every write is refused and changes nothing, as with a
// read-only file or a full disk.
bool& WritesFail();

}  // namespace memory_profile
