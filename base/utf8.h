// UTF-8 both ways, for the layers that meet text from outside as Unicode:
// the Linux settings layer (files saved as UTF-16) and the report tool
// (answers written on Linux).
#pragma once
#include <cstdint>
#include <string>

namespace Utf8 {

// The UTF-8 bytes of a code point (at most U+10FFFF); their count.
int Encode(std::uint32_t code, char (&bytes)[4]);

// Appends the UTF-8 bytes of a code point. Inline, so that code without
// std::string (the settings layer of VEK.EXE) can link Encode alone.
inline void Append(std::string& out, std::uint32_t code) {
  char bytes[4];
  out.append(bytes, static_cast<size_t>(Encode(code, bytes)));
}

// Length of the valid UTF-8 character at `p` (shortest form, no halves of a
// UTF-16 pair, at most U+10FFFF), 0 when there is none; `code` receives its
// value.
int CharacterAt(const unsigned char* p, const unsigned char* end, std::uint32_t* code);

}  // namespace Utf8
