// The std::string side of UTF-8, in a file of its own: a static library
// links by object file, so VEK.EXE, which needs only the buffer functions,
// links no std::string (and stays a fraction of the size).
#include "utf8.h"

namespace Utf8 {

std::string FromWindows1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    unsigned char b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out += ch;
    } else {
      Append(out, Windows1252Code(b));
    }
  }
  return out;
}

std::string FromUtf8OrWindows1252(std::string_view bytes) {
  return IsValid(bytes) ? std::string(bytes) : FromWindows1252(bytes);
}

}  // namespace Utf8
