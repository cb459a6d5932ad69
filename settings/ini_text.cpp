// Lines are scanned in place, never copied; a compose assembles the new text
// in one buffer sized up front.
#include "ini_text.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "utf8.h"

namespace IniText {
namespace {

// Blanks around names and values; line breaks end the line before this.
// Ctrl-Z counts as one, as the Windows functions take it: editors of old
// put it at the end of a file.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1A';
}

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

// A name in the file: up to a NUL (the Windows functions hold names as
// terminated text), trimmed.
Span Name(const char* begin, const char* end) {
  const void* nul = std::memchr(begin, '\0', static_cast<size_t>(end - begin));
  return Trim(begin, nul != nullptr ? static_cast<const char*>(nul) : end);
}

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
  name = Name(text.begin + 1, close - 1);
  return true;
}

// Where a key stands in the text, or where it would be added.
struct Place {
  bool sectionFound = false;
  bool keyFound = false;
  bool hasValue = false;             // the key's line has an '='
  const char* nameEnd = nullptr;     // after the key's name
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
// as with the Windows functions. The lines before the first header are the
// section of the empty name, which therefore is always found first.
Place Find(Span body, Span section, Span key) {
  Place place;
  if (section.begin == section.end) {
    place.sectionFound = true;
    place.insertAt = body.begin;
  }
  Lines lines(body.begin, body.end);
  Line line;
  while (lines.Next(line)) {
    Span text = Trim(line.begin, line.end);
    Span header;
    if (HeaderName(text, header)) {
      if (place.sectionFound) break;
      if (SameName(header, section)) {
        place.sectionFound = true;
        place.insertAt = line.next;
      }
      continue;
    }
    if (!place.sectionFound || text.begin == text.end) continue;
    place.insertAt = line.next;
    const char* equals = static_cast<const char*>(std::memchr(text.begin, '=', text.end - text.begin));
    Span name = Name(text.begin, equals != nullptr ? equals : text.end);
    if (!SameName(name, key)) continue;
    place.keyFound = true;
    place.nameEnd = name.end;
    place.keyLineNext = line.next;
    if (equals == nullptr) break;  // the key without a value
    Span value = Trim(equals + 1, text.end);
    place.hasValue = true;
    place.valueBegin = value.begin;
    place.valueEnd = value.end;
    break;
  }
  return place;
}

// The value as the program sees it: up to a NUL, one pair of matching quotes
// removed.
Span ValueText(Span value) {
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
  if (!place.hasValue) return false;
  value = ValueText({place.valueBegin, place.valueEnd});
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

void Add(Bytes& out, Span text) {
  // An empty span may be the null text of a missing file.
  if (text.begin != text.end) out.Append(text.begin, static_cast<size_t>(text.end - text.begin));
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

Bytes::~Bytes() { std::free(data_); }

Bytes::Bytes(Bytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      failed_(std::exchange(other.failed_, false)) {}

Bytes& Bytes::operator=(Bytes&& other) noexcept {
  if (this != &other) {
    std::free(data_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    failed_ = std::exchange(other.failed_, false);
  }
  return *this;
}

bool Bytes::Reserve(size_t capacity) {
  if (failed_) return false;
  if (capacity <= capacity_) return true;
  char* grown = static_cast<char*>(std::realloc(data_, capacity));
  if (grown == nullptr) {
    failed_ = true;
    return false;
  }
  data_ = grown;
  capacity_ = capacity;
  return true;
}

char* Bytes::Extend(size_t count) {
  if (failed_) return nullptr;
  if (count > capacity_ - size_) {
    // Doubling keeps a text built byte by byte linear.
    size_t wanted = size_ + count;
    if (wanted < size_) {
      failed_ = true;
      return nullptr;
    }
    size_t doubled = capacity_ * 2;
    if (!Reserve(doubled > wanted ? doubled : wanted)) return nullptr;
  }
  char* at = data_ + size_;
  size_ += count;
  return at;
}

void Bytes::Append(const char* bytes, size_t count) {
  if (count == 0) return;
  char* at = Extend(count);
  if (at != nullptr) std::memcpy(at, bytes, count);
}

void Bytes::ShrinkTo(size_t size) {
  if (size < size_) size_ = size;
}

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

std::string_view FallbackValue(const char* fallback) {
  if (fallback == nullptr) return std::string_view();
  Span value = {fallback, fallback + std::strlen(fallback)};
  while (value.end - value.begin > 1 && value.end[-1] == ' ') --value.end;
  value = ValueText(value);
  return std::string_view(value.begin, static_cast<size_t>(value.end - value.begin));
}

bool WriteAccepted(const char* section, const char* key, const char* value) {
  // A null key or value would delete with the Windows functions; the program
  // never asks for that, so it is refused rather than half supported. So is
  // a blank key, which no read could ever find again.
  if (section == nullptr || key == nullptr || value == nullptr) return false;
  Span keyName = TrimText(key);
  return keyName.begin != keyName.end;
}

Edit Compose(const char* data, size_t size, const char* section, const char* key,
             const char* value, Bytes& text) {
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
  if (place.hasValue && static_cast<size_t>(place.valueEnd - place.valueBegin) == valueLength &&
      std::memcmp(place.valueBegin, valueText.begin, valueLength) == 0) {
    return Edit::Unchanged;
  }
  Bytes out;
  out.Reserve(size + 2 * static_cast<size_t>(sectionName.end - sectionName.begin) +
              static_cast<size_t>(keyName.end - keyName.begin) + valueLength + 16);
  Add(out, {data, begin});
  const size_t markSize = out.size();
  if (place.hasValue) {
    // Keep the key's spelling and the blanks around '='; new value, CR LF.
    Add(out, {begin, place.valueBegin});
    Add(out, valueText);
    out.Append("\r\n");
    Add(out, {place.keyLineNext, end});
  } else if (place.keyFound) {
    // The key's line had no '=': it gets one, right after the name.
    Add(out, {begin, place.nameEnd});
    out.Append('=');
    Add(out, valueText);
    out.Append("\r\n");
    Add(out, {place.keyLineNext, end});
  } else if (place.sectionFound) {
    Add(out, {begin, place.insertAt});
    // (The empty section name may have no line yet: then the key comes first.)
    if (place.insertAt > begin &&
        !EndsWithLineBreak(begin, static_cast<size_t>(place.insertAt - begin))) {
      out.Append("\r\n");
    }
    Add(out, keyName);
    out.Append('=');
    Add(out, valueText);
    out.Append("\r\n");
    Add(out, {place.insertAt, end});
  } else {
    Add(out, {begin, end});
    if (bodySize > 0 && !EndsWithLineBreak(begin, bodySize)) out.Append("\r\n");
    // A blank line before the new section, as people keep them.
    if (out.size() > markSize && !EndsWithBlankLine(out.data() + markSize, out.size() - markSize)) {
      out.Append("\r\n");
    }
    out.Append('[');
    Add(out, sectionName);
    out.Append("]\r\n");
    Add(out, keyName);
    out.Append('=');
    Add(out, valueText);
    out.Append("\r\n");
  }
  if (out.failed()) return Edit::Failed;
  text = std::move(out);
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

void AppendCharacter(Bytes& out, uint32_t c) {
  char bytes[4];
  out.Append(bytes, static_cast<size_t>(Utf8::Encode(c, bytes)));
}

Bytes DecodeUtf16(const unsigned char* p, size_t size, bool bigEndian) {
  auto unit = [&](size_t i) -> uint32_t {
    const uint32_t first = p[i];
    const uint32_t second = i + 1 < size ? p[i + 1] : 0;  // a lone last byte
    return bigEndian ? (first << 8 | second) : (second << 8 | first);
  };
  // Behind a UTF-8 mark, which the rules skip and Compose keeps in front: a
  // U+FEFF after the file's own mark stays line text, as it is to Windows.
  Bytes text;
  text.Reserve(kUtf8MarkSize + size / 2 * 3 + 3);
  text.Append(kUtf8Mark, kUtf8MarkSize);
  for (size_t i = 0; i < size; i += 2) {
    uint32_t c = unit(i);
    if (IsHighHalf(c) && i + 2 < size && IsLowHalf(unit(i + 2))) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    }
    if (c >= kByteUnits + 0x80 && c <= kByteUnits + 0xFF) {
      text.Append(static_cast<char>(c - kByteUnits));
    } else {
      // A character; an other unpaired half gets the three bytes of its
      // UTF-8 form: no character, but a read sees something and a write
      // keeps what the read saw.
      AppendCharacter(text, c);
    }
  }
  return text;
}

void PutUnit(Bytes& out, uint32_t unit, bool bigEndian) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  const char pair[2] = {bigEndian ? high : low, bigEndian ? low : high};
  out.Append(pair, 2);
}

Bytes EncodeUtf16(const Bytes& text, bool bigEndian) {
  Bytes bytes;
  bytes.Reserve(kUtf16MarkSize + 2 * text.size());
  bytes.Append(bigEndian ? kUtf16BeMark : kUtf16LeMark, kUtf16MarkSize);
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

bool FileText::Unicode() const {
  return encoding_ != Encoding::Plain ||
         (size_ >= kUtf8MarkSize && std::memcmp(data_, kUtf8Mark, kUtf8MarkSize) == 0);
}

Bytes FileText::FileBytes(Bytes&& text) const {
  if (encoding_ == Encoding::Plain || text.failed()) return std::move(text);
  return EncodeUtf16(text, encoding_ == Encoding::Utf16Be);
}

}  // namespace IniText
