/*
 * Turns the bytes of an answer into UTF-8 and prepares that text for matching, grouping and
 * showing. Decode picks the encoding and leaves valid UTF-8 for the other functions, which read
 * their input as such. Text for a terminal then goes through Visible, which spells out control
 * characters. No state is kept between calls.
 */
#include "answer_text.h"

#include <cstdint>

#include "utf8.h"

namespace AnswerText {
namespace {

// Windows-1252 at 0x80-0x9F; the five bytes it leaves undefined map to the
// C1 control of the same number, as the Windows conversion functions do.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The UTF-8 character at `i`, as Utf8::CharacterAt.
int SequenceAt(std::string_view s, std::size_t i, std::uint32_t* code) {
  // Unsigned bytes keep values above 0x7F from turning negative. The callers take a result of 0 as
  // "no valid character here" and otherwise step on by it.
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(s.data());
  return Utf8::CharacterAt(bytes + i, bytes + s.size(), code);
}

std::string DecodeCp1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    unsigned char b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out += ch;
    } else if (b < 0xA0) {
      Utf8::Append(out, kCp1252High[b - 0x80]);
    } else {
      Utf8::Append(out, b);  // Latin-1 above 0x9F
    }
  }
  return out;
}

// A bad byte costs one U+FFFD and the scan resumes at the very next byte, so 61 FF 62 becomes a,
// U+FFFD, b and no good character after a bad byte is lost.
std::string DecodeUtf8Replacing(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    std::uint32_t c;
    int n = SequenceAt(bytes, i, &c);
    if (n == 0) {
      Utf8::Append(out, 0xFFFD);
      ++i;
    } else {
      out.append(bytes.data() + i, n);
      i += n;
    }
  }
  return out;
}

bool IsBidiControl(std::uint32_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
         c == 0x200F || c == 0x061C;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    // Plain ASCII is by far the most common: skip it a byte at a time
    // without the sequence decoder.
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    std::uint32_t c;
    int n = SequenceAt(bytes, i, &c);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// Auto decides for the whole input: a single bad sequence makes all of it cp1252. C3 A9 is valid
// and stays as it is, a lone E9 is not and becomes C3 A9. Empty input counts as valid.
std::string Decode(std::string_view bytes, Encoding encoding) {
  switch (encoding) {
    case Encoding::Cp1252: return DecodeCp1252(bytes);
    case Encoding::Utf8: return DecodeUtf8Replacing(bytes);
    case Encoding::Auto: break;
  }
  return IsValidUtf8(bytes) ? std::string(bytes) : DecodeCp1252(bytes);
}

// Folds A to Z only; other letters keep their case. The length in bytes never changes, so an
// offset in the result fits the original too.
std::string FoldCase(std::string_view utf8) {
  std::string out(utf8);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Cuts at the first ": ", so "a: b: c" gives "a"; text without one is its own category. The result
// points into the caller's text and must not outlive it.
std::string_view CategoryOf(std::string_view utf8) {
  std::size_t colon = utf8.find(": ");
  return colon == std::string_view::npos ? utf8 : utf8.substr(0, colon);
}

std::string Visible(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    std::uint32_t c;
    int n = SequenceAt(utf8, i, &c);
    if (n == 0) {  // not expected after Decode; shown, never sent raw
      out += "<?>";
      ++i;
      continue;
    }
    if (c < 0x20 || c == 0x7F) {
      out += '^';
      // Adding '@' (0x40) gives the usual caret form: 0x1B becomes ^[ and TAB becomes ^I. 0x7F
      // would leave ASCII that way, so it is ^?.
      out += static_cast<char>(c == 0x7F ? '?' : c + '@');
    } else if ((c >= 0x80 && c <= 0x9F) || IsBidiControl(c)) {
      static const char kHex[] = "0123456789ABCDEF";
      out += "<U+";
      // Four digits are enough, as the highest character that gets here is U+2069; U+061C comes
      // out as <U+061C>.
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
      out += '>';
    } else {
      out.append(utf8.data() + i, n);
    }
    i += n;
  }
  return out;
}

// Counts characters by skipping continuation bytes (10xxxxxx): C3 A9 counts 1. Wide and combining
// characters count 1 each as well.
int Width(std::string_view utf8) {
  int width = 0;
  for (char c : utf8) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  }
  return width;
}

}  // namespace AnswerText
