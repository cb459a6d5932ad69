// Lines are scanned in place, never copied; a compose assembles the new text
// in one buffer sized up front.
#include "ini_text.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "utf8.h"

namespace IniText {
namespace {

// Blanks around names and values; line breaks end the line before this.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// Names in the file are spans that may hold any byte, NUL included, so the
// terminated compare of base/text.h does not fit here.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

struct Span {
  const char* begin;
  const char* end;
};

Span Trim(const char* begin, const char* end) {
  while (begin < end && IsBlank(*begin)) ++begin;
  while (end > begin && IsBlank(end[-1])) --end;
  return {begin, end};
}

Span TrimText(const char* text) { return Trim(text, text + std::strlen(text)); }

bool SameName(Span a, Span b) {
  if (a.end - a.begin != b.end - b.begin) return false;
  for (const char *p = a.begin, *q = b.begin; p < a.end; ++p, ++q) {
    if (FoldAscii(*p) != FoldAscii(*q)) return false;
  }
  return true;
}

// One line of the text: its bytes without the line break, and where the next
// line starts.
struct Line {
  const char* begin;
  const char* end;
  const char* next;
};

// Splits text into lines; CR LF, a lone LF and a lone CR each end a line. The
// next CR and the next LF are each found with memchr and remembered until
// passed, so every byte is searched once, whichever line ends the text uses.
class Lines {
 public:
  Lines(const char* begin, const char* end)
      : p_(begin), end_(end), cr_(Search('\r')), lf_(Search('\n')) {}

  bool Next(Line& line) {
    if (p_ >= end_) return false;
    if (cr_ < p_) cr_ = Search('\r');
    if (lf_ < p_) lf_ = Search('\n');
    line.begin = p_;
    line.end = cr_ < lf_ ? cr_ : lf_;
    const char* next = line.end;
    if (next < end_ && *next == '\r') ++next;
    if (next < end_ && *next == '\n') ++next;
    line.next = p_ = next;
    return true;
  }

 private:
  const char* Search(char c) const {
    if (p_ == end_) return end_;  // also the null text of a missing file
    const void* hit = std::memchr(p_, c, static_cast<size_t>(end_ - p_));
    return hit != nullptr ? static_cast<const char*>(hit) : end_;
  }

  const char* p_;
  const char* end_;
  const char* cr_;
  const char* lf_;
};

// A section header "[name]" (up to the last ']'), its name trimmed.
bool HeaderName(Span text, Span& name) {
  if (text.begin == text.end || *text.begin != '[') return false;
  const char* close = text.end;
  while (close > text.begin && close[-1] != ']') --close;
  if (close == text.begin) return false;
  name = Trim(text.begin + 1, close - 1);
  return true;
}

// Where a key stands in the text, or where it would be added.
struct Place {
  bool sectionFound = false;
  bool keyFound = false;
  const char* valueBegin = nullptr;  // value, trimmed
  const char* valueEnd = nullptr;
  const char* keyLineNext = nullptr; // after the key's line break
  const char* insertAt = nullptr;    // after the section's last non-blank line
};

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr size_t kUtf8MarkSize = 3;

// The text after an editor's UTF-8 mark, which would otherwise hide the first
// section's header. Only the first mark goes: a second one is line text to
// the Windows functions too.
Span Body(const char* data, size_t size) {
  const char* end = data + size;
  if (size >= kUtf8MarkSize && std::memcmp(data, kUtf8Mark, kUtf8MarkSize) == 0) {
    return {data + kUtf8MarkSize, end};
  }
  return {data, end};
}

// Only the first section of a name counts and the first of its keys wins,
// as with the Windows functions.
Place Find(Span body, Span section, Span key) {
  Place place;
  Lines lines(body.begin, body.end);
  Line line;
  while (lines.Next(line)) {
    Span text = Trim(line.begin, line.end);
    Span name;
    if (HeaderName(text, name)) {
      if (place.sectionFound) break;
      if (SameName(name, section)) {
        place.sectionFound = true;
        place.insertAt = line.next;
      }
      continue;
    }
    if (!place.sectionFound || text.begin == text.end) continue;
    place.insertAt = line.next;
    const char* equals = static_cast<const char*>(std::memchr(text.begin, '=', text.end - text.begin));
    if (equals == nullptr || !SameName(Trim(text.begin, equals), key)) continue;
    Span value = Trim(equals + 1, text.end);
    place.keyFound = true;
    place.valueBegin = value.begin;
    place.valueEnd = value.end;
    place.keyLineNext = line.next;
    break;
  }
  return place;
}

// The value as the program sees it: up to a NUL, one pair of matching quotes
// removed.
Span ValueText(const Place& place) {
  Span value{place.valueBegin, place.valueEnd};
  const char* nul = static_cast<const char*>(std::memchr(value.begin, '\0', value.end - value.begin));
  if (nul != nullptr) value.end = nul;
  if (value.end - value.begin >= 2 && (*value.begin == '"' || *value.begin == '\'') &&
      value.end[-1] == *value.begin) {
    ++value.begin;
    --value.end;
  }
  return value;
}

bool FindValue(const char* data, size_t size, const char* section, const char* key, Span& value) {
  if (section == nullptr || key == nullptr) return false;
  Place place = Find(Body(data, size), TrimText(section), TrimText(key));
  if (!place.keyFound) return false;
  value = ValueText(place);
  return true;
}

// Leading white space, one sign, digits; clamped to the int range where the
// Windows function would wrap (no sane value of ours comes near either).
int ParseInt(Span text) {
  const char* p = text.begin;
  while (p < text.end && (IsBlank(*p) || IsLineBreak(*p))) ++p;
  bool negative = false;
  if (p < text.end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  long long value = 0;
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  for (; p < text.end && *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > limit) value = limit;
  }
  return static_cast<int>(negative ? -value : value);
}

void Add(std::string& out, Span text) {
  // An empty span may be the null text of a missing file.
  if (text.begin != text.end) out.append(text.begin, static_cast<size_t>(text.end - text.begin));
}

bool EndsWithLineBreak(const char* data, size_t size) {
  return size > 0 && IsLineBreak(data[size - 1]);
}

bool EndsWithBlankLine(const char* data, size_t size) {
  if (!EndsWithLineBreak(data, size)) return false;
  size_t n = size - 1;
  if (n > 0 && data[n] == '\n' && data[n - 1] == '\r') --n;
  return n == 0 || IsLineBreak(data[n - 1]);
}

}  // namespace

bool Lookup(const char* data, size_t size, const char* section, const char* key,
            std::string_view& value) {
  Span found;
  if (!FindValue(data, size, section, key, found)) return false;
  value = std::string_view(found.begin, static_cast<size_t>(found.end - found.begin));
  return true;
}

int ReadInt(const char* data, size_t size, const char* section, const char* key, int fallback) {
  Span found;
  if (!FindValue(data, size, section, key, found)) return fallback;
  return ParseInt(found);
}

bool WriteAccepted(const char* section, const char* key, const char* value) {
  // A null key or value would delete with the Windows functions; the program
  // never asks for that, so it is refused rather than half supported.
  if (section == nullptr || key == nullptr || value == nullptr) return false;
  Span sectionName = TrimText(section);
  Span keyName = TrimText(key);
  return sectionName.begin != sectionName.end && keyName.begin != keyName.end;
}

Edit Compose(const char* data, size_t size, const char* section, const char* key,
             const char* value, std::string& text) {
  if (!WriteAccepted(section, key, value)) return Edit::Refused;
  Span sectionName = TrimText(section);
  Span keyName = TrimText(key);
  Span valueText = TrimText(value);

  // The mark stays in front; the rules below see only the text after it, so
  // a file holding just a mark gets its first section right behind it.
  const Span body = Body(data, size);
  const char* begin = body.begin;
  const char* end = body.end;
  const size_t bodySize = static_cast<size_t>(end - begin);
  Place place = Find(body, sectionName, keyName);
  const size_t valueLength = static_cast<size_t>(valueText.end - valueText.begin);
  if (place.keyFound && static_cast<size_t>(place.valueEnd - place.valueBegin) == valueLength &&
      std::memcmp(place.valueBegin, valueText.begin, valueLength) == 0) {
    return Edit::Unchanged;
  }
  std::string out;
  out.reserve(size + 2 * static_cast<size_t>(sectionName.end - sectionName.begin) +
              static_cast<size_t>(keyName.end - keyName.begin) + valueLength + 16);
  Add(out, {data, begin});
  const size_t markSize = out.size();
  if (place.keyFound) {
    // Keep the key's spelling and the blanks around '='; new value, CR LF.
    Add(out, {begin, place.valueBegin});
    Add(out, valueText);
    out += "\r\n";
    Add(out, {place.keyLineNext, end});
  } else if (place.sectionFound) {
    Add(out, {begin, place.insertAt});
    if (!EndsWithLineBreak(begin, static_cast<size_t>(place.insertAt - begin))) out += "\r\n";
    Add(out, keyName);
    out += '=';
    Add(out, valueText);
    out += "\r\n";
    Add(out, {place.insertAt, end});
  } else {
    Add(out, {begin, end});
    if (bodySize > 0 && !EndsWithLineBreak(begin, bodySize)) out += "\r\n";
    // A blank line before the new section, as people keep them.
    if (out.size() > markSize && !EndsWithBlankLine(out.data() + markSize, out.size() - markSize)) {
      out += "\r\n";
    }
    out += '[';
    Add(out, sectionName);
    out += "]\r\n";
    Add(out, keyName);
    out += '=';
    Add(out, valueText);
    out += "\r\n";
  }
  text.swap(out);
  return Edit::Changed;
}

// --- UTF-16 files -----------------------------------------------------------

namespace {

constexpr char kUtf16LeMark[] = "\xFF\xFE";
constexpr char kUtf16BeMark[] = "\xFE\xFF";
constexpr size_t kUtf16MarkSize = 2;

// Lone low halves DC80-DCFF carry the bytes of a text that are not UTF-8.
constexpr uint32_t kByteUnits = 0xDC00;

bool IsHighHalf(uint32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLowHalf(uint32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

std::string DecodeUtf16(const unsigned char* p, size_t size, bool bigEndian) {
  auto unit = [&](size_t i) -> uint32_t {
    const uint32_t first = p[i];
    const uint32_t second = i + 1 < size ? p[i + 1] : 0;  // a lone last byte
    return bigEndian ? (first << 8 | second) : (second << 8 | first);
  };
  // Behind a UTF-8 mark, which the rules skip and Compose keeps in front: a
  // U+FEFF after the file's own mark stays line text, as it is to Windows.
  std::string text(kUtf8Mark);
  text.reserve(kUtf8MarkSize + size / 2 * 3 + 3);
  for (size_t i = 0; i < size; i += 2) {
    uint32_t c = unit(i);
    if (IsHighHalf(c) && i + 2 < size && IsLowHalf(unit(i + 2))) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    }
    if (c >= kByteUnits + 0x80 && c <= kByteUnits + 0xFF) {
      text += static_cast<char>(c - kByteUnits);
    } else {
      // A character; an other unpaired half gets the three bytes of its
      // UTF-8 form: no character, but a read sees something and a write
      // keeps what the read saw.
      Utf8::Append(text, c);
    }
  }
  return text;
}

void PutUnit(std::string& out, uint32_t unit, bool bigEndian) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  out += bigEndian ? high : low;
  out += bigEndian ? low : high;
}

std::string EncodeUtf16(const std::string& text, bool bigEndian) {
  std::string bytes(bigEndian ? kUtf16BeMark : kUtf16LeMark, kUtf16MarkSize);
  bytes.reserve(kUtf16MarkSize + 2 * text.size());
  const Span body = Body(text.data(), text.size());
  const unsigned char* p = reinterpret_cast<const unsigned char*>(body.begin);
  const unsigned char* end = reinterpret_cast<const unsigned char*>(body.end);
  while (p < end) {
    uint32_t c;
    size_t length = static_cast<size_t>(Utf8::CharacterAt(p, end, &c));
    if (length == 0) {
      c = kByteUnits + *p;
      length = 1;
    }
    if (c >= 0x10000) {
      PutUnit(bytes, 0xD800 + ((c - 0x10000) >> 10), bigEndian);
      PutUnit(bytes, 0xDC00 + ((c - 0x10000) & 0x3FF), bigEndian);
    } else {
      PutUnit(bytes, c, bigEndian);
    }
    p += length;
  }
  return bytes;
}

}  // namespace

FileText::FileText(const char* data, size_t size) : data_(data), size_(size) {
  if (size < kUtf16MarkSize) return;
  const bool little = std::memcmp(data, kUtf16LeMark, kUtf16MarkSize) == 0;
  const bool big = std::memcmp(data, kUtf16BeMark, kUtf16MarkSize) == 0;
  if (!little && !big) return;
  encoding_ = little ? Encoding::Utf16Le : Encoding::Utf16Be;
  decoded_ = DecodeUtf16(reinterpret_cast<const unsigned char*>(data) + kUtf16MarkSize,
                         size - kUtf16MarkSize, big);
  data_ = decoded_.data();
  size_ = decoded_.size();
}

std::string FileText::FileBytes(std::string&& text) const {
  if (encoding_ == Encoding::Bytes) return std::move(text);
  return EncodeUtf16(text, encoding_ == Encoding::Utf16Be);
}

}  // namespace IniText
