/*
 * Turns code points into UTF-8 bytes and back, and Windows-1252 text into UTF-8, without
 * allocating. The decoder answers 0 for a malformed sequence, and the validity check stops at the
 * first such answer. The conversion maps each byte to a code point, through the table where
 * needed, and hands that to the encoder, which yields one to three bytes for it.
 */
#include "utf8.h"

namespace Utf8 {
namespace {

// Windows-1252 at 0x80-0x9F; above that it is Latin-1.
const char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

int Encode(std::uint32_t c, char (&bytes)[4]) {
  if (c < 0x80) {
    bytes[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    bytes[0] = static_cast<char>(0xC0 | (c >> 6));
    bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    // U+20AC splits into 4, 6 and 6 bits here: E2 82 AC.
    bytes[0] = static_cast<char>(0xE0 | (c >> 12));
    bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  bytes[0] = static_cast<char>(0xF0 | (c >> 18));
  bytes[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  bytes[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  bytes[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

int CharacterAt(const unsigned char* p, const unsigned char* end, std::uint32_t* code) {
  if (p >= end) return 0;
  const unsigned char b = *p;
  if (b < 0x80) {
    *code = b;
    return 1;
  }
  int length;
  std::uint32_t c, lowest;
  // C0 and C1 are left out: they could only begin a two-byte form of a value below 0x80.
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2, c = b & 0x1F, lowest = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3, c = b & 0x0F, lowest = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4, c = b & 0x07, lowest = 0x10000;
  } else {
    return 0;
  }
  // Must come before the loop, which reads up to p[length - 1].
  if (end - p < length) return 0;
  for (int k = 1; k < length; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    c = (c << 6) | (p[k] & 0x3F);
  }
  // `lowest` catches padded forms: E0 80 80 decodes to 0, below 0x800. `code` is written only
  // after this test, so a failure leaves it untouched.
  if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  *code = c;
  return length;
}

bool IsValid(std::string_view bytes) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* end = p + bytes.size();
  while (p < end) {
    // Plain ASCII is by far the most common: a byte at a time, without the
    // sequence decoder.
    if (*p < 0x80) {
      ++p;
      continue;
    }
    std::uint32_t code;
    int n = CharacterAt(p, end, &code);
    if (n == 0) return false;
    p += n;
  }
  return true;
}

std::uint32_t Windows1252Code(unsigned char b) {
  return b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : b;
}

int FromWindows1252(const char* text, char* out, int size) {
  if (size <= 0) return 0;
  int length = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    char bytes[4];
    int n = Encode(Windows1252Code(static_cast<unsigned char>(*p)), bytes);
    // One byte stays free for the NUL: with `size` 3, a leading 0x80 needs three bytes, 3 > 2, and
    // the result is empty.
    if (length + n > size - 1) break;
    for (int k = 0; k < n; ++k) out[length++] = bytes[k];
  }
  out[length] = '\0';
  return length;
}

}  // namespace Utf8
