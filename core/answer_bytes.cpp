/*
 * Turns an answer's raw bytes into UTF-8 text, then serves those who compare, group or print it.
 * Decode comes first, since the functions that take `utf8` expect its result. Visible, Width and
 * FitColumns still step over a malformed byte one at a time, so their loops end on such input too.
 * Width counts a control character as one column while Visible spells it with two or more, so text
 * to be shown has to pass through Visible before it is measured or cut.
 */
#include "answer_bytes.h"

#include <cstdint>

#include "case_fold.h"
#include "utf8.h"

namespace AnswerText {
namespace {

// The UTF-8 character at `i`, as Utf8::CharacterAt.
int SequenceAt(std::string_view s, std::size_t i, std::uint32_t* code) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(s.data());
  return Utf8::CharacterAt(bytes + i, bytes + s.size(), code);
}

// Each byte that starts no valid character becomes a U+FFFD of its own and decoding resumes at the
// next byte, so "a\xFFb" keeps both letters.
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

// Marks, embeddings, overrides and isolates that change the direction of text; printed raw, they
// could reorder what stands around them on the line.
bool IsBidiControl(std::uint32_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
         c == 0x200F || c == 0x061C;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) { return Utf8::IsValid(bytes); }

std::string Decode(std::string_view bytes, Encoding encoding) {
  switch (encoding) {
    case Encoding::Cp1252: return Utf8::FromWindows1252(bytes);
    case Encoding::Utf8: return DecodeUtf8Replacing(bytes);
    case Encoding::Auto: break;
  }
  return Utf8::FromUtf8OrWindows1252(bytes);
}

std::string FoldCase(std::string_view utf8) { return CaseFold::FoldUtf8(utf8); }

// The first colon followed by a space ends the category: "Review: parser" gives "Review", while
// "12:30 lunch" is returned whole. The result is a view into the caller's bytes.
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
      // Caret notation: a tab (0x09) plus '@' (0x40) is 'I', shown as "^I"; 0x7F becomes "^?".
      out += static_cast<char>(c == 0x7F ? '?' : c + '@');
    } else if ((c >= 0x80 && c <= 0x9F) || IsBidiControl(c)) {
      static const char kHex[] = "0123456789ABCDEF";
      out += "<U+";
      // Four hex digits are enough, as no character that gets here is above U+2069; U+0085 comes
      // out as "<U+0085>".
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
      out += '>';
    } else {
      out.append(utf8.data() + i, n);
    }
    i += n;
  }
  return out;
}

namespace {

struct Range {
  std::uint32_t first, last;
};

// After the East Asian Width property (W and F) and the emoji blocks, as
// terminals draw them.
const Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4}, {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF},
    {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251},
    {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// Combining marks, zero-width spaces and joiners, variation selectors.
const Range kZero[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x2060, 0x2064}, {0x20D0, 0x20FF},
    {0x302A, 0x302D}, {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF},
    {0xE0100, 0xE01EF},
};

// Stops at the first range that begins after `code`, so a new table entry must go in ascending
// place or later ranges are missed.
template <std::size_t N>
bool In(const Range (&ranges)[N], std::uint32_t code) {
  for (const Range& r : ranges) {
    if (code < r.first) return false;  // the tables are in order
    if (code <= r.last) return true;
  }
  return false;
}

// Columns of the character at `i`, and its length in `length`.
int ColumnsAt(std::string_view s, std::size_t i, int* length) {
  unsigned char lead = static_cast<unsigned char>(s[i]);
  if (lead < 0x80) {
    *length = 1;
    return 1;
  }
  std::uint32_t code;
  *length = SequenceAt(s, i, &code);
  if (*length == 0) {  // not UTF-8: one byte, one column
    *length = 1;
    return 1;
  }
  if (code < 0x0300) return 1;
  // Asked before kWide because the tables overlap: U+3099 lies inside the wide range 0x3041 to
  // 0x33FF, yet takes no column.
  if (In(kZero, code)) return 0;
  return In(kWide, code) ? 2 : 1;
}

}  // namespace

int Width(std::string_view utf8) {
  int width = 0, length;
  for (std::size_t i = 0; i < utf8.size(); i += static_cast<std::size_t>(length)) width += ColumnsAt(utf8, i, &length);
  return width;
}

// Cuts only between characters, so the result may be narrower than `columns`: two wide characters
// in 3 columns leave one, 2 columns wide. Combining marks after the last character that fits add 0
// and stay with it.
std::string_view FitColumns(std::string_view utf8, int columns) {
  int width = 0, length;
  std::size_t i = 0;
  for (; i < utf8.size(); i += static_cast<std::size_t>(length)) {
    int next = ColumnsAt(utf8, i, &length);
    if (width + next > columns) break;
    width += next;
  }
  return utf8.substr(0, i);
}

}  // namespace AnswerText
