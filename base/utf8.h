// UTF-8 both ways, for the layers that meet text from outside as Unicode:
// the Linux settings layer (files saved as UTF-16), the report tool (answers
// written on Linux) and the recent answers of the Linux program. Text that
// VEK.EXE wrote is in the Windows code page: read as Windows-1252 wherever
// it is not valid UTF-8, by the one rule below.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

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

// Whether all of `bytes` is valid UTF-8, character by character as above.
bool IsValid(std::string_view bytes);

// The code point a byte of Windows-1252 stands for.
std::uint32_t Windows1252Code(unsigned char b);

// Windows-1252 as UTF-8, every byte one character; the five bytes the code
// page leaves undefined become the C1 control of the same number, as the
// Windows conversion functions have them.
std::string FromWindows1252(std::string_view bytes);

// The same into a fixed buffer, for code that links no std::string (VEK.EXE):
// whole characters only, cut before the first that would not fit with the
// terminating NUL; returns the length written.
int FromWindows1252(const char* text, char* out, int size);

// Text either program may have written: as it is when valid UTF-8, else
// every byte read as Windows-1252 (one stray byte decides for the whole
// text, since VEK.EXE wrote all of it).
std::string FromUtf8OrWindows1252(std::string_view bytes);

}  // namespace Utf8
