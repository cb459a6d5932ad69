// The zone database's files (TZif, versions 1 to 4, RFC 8536), read from
// their bytes: the same on every build, so the tests of damaged files run
// under Wine too. Where the file comes from is the system side's business
// (time_zone_system.h).
#include <algorithm>
#include <cstdint>
#include <utility>

#include "time_zone.h"

namespace TimeZone {
namespace {

constexpr std::size_t kHeaderSize = 44;
// RFC 8536 bounds a type's offset to less than 25 hours west and 26 east.
constexpr std::int64_t kMostWest = -89999;
constexpr std::int64_t kMostEast = 93599;

struct Header {
  char version;  // '\0' for version 1, else '2', '3', '4'...
  std::uint32_t utIndicators, stdIndicators, leaps, changes, types, characters;
};

std::uint32_t Unsigned32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

std::int64_t Signed32(const unsigned char* p) { return static_cast<std::int32_t>(Unsigned32(p)); }

std::int64_t Signed64(const unsigned char* p) {
  std::uint64_t high = Unsigned32(p), low = Unsigned32(p + 4);
  return static_cast<std::int64_t>(high << 32 | low);
}

class Reader {
 public:
  explicit Reader(std::string_view bytes)
      : data_(reinterpret_cast<const unsigned char*>(bytes.data())), size_(bytes.size()) {}

  bool Has(std::uint64_t count) const { return count <= size_ - at_; }
  const unsigned char* Take(std::size_t count) {
    const unsigned char* p = data_ + at_;
    at_ += count;
    return p;
  }
  std::size_t At() const { return at_; }
  std::size_t Size() const { return size_; }
  const unsigned char* Data() const { return data_; }

 private:
  const unsigned char* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

bool ReadHeader(Reader& r, Header* h, std::string* error) {
  if (!r.Has(kHeaderSize)) {
    *error = "it ends inside its header";
    return false;
  }
  const unsigned char* p = r.Take(kHeaderSize);
  if (p[0] != 'T' || p[1] != 'Z' || p[2] != 'i' || p[3] != 'f') {
    *error = "it does not begin as a zone file does (TZif)";
    return false;
  }
  h->version = static_cast<char>(p[4]);
  if (h->version != '\0' && h->version < '2') {
    *error = "its version is unknown";
    return false;
  }
  h->utIndicators = Unsigned32(p + 20);
  h->stdIndicators = Unsigned32(p + 24);
  h->leaps = Unsigned32(p + 28);
  h->changes = Unsigned32(p + 32);
  h->types = Unsigned32(p + 36);
  h->characters = Unsigned32(p + 40);
  return true;
}

// Bytes of the data block after `h`, with times of `timeSize` bytes; the
// counts are 32 bits, so this cannot overflow 64.
std::uint64_t BlockSize(const Header& h, int timeSize) {
  return std::uint64_t{h.changes} * (timeSize + 1) + std::uint64_t{h.types} * 6 + h.characters +
         std::uint64_t{h.leaps} * (timeSize + 4) + h.stdIndicators + h.utIndicators;
}

bool ReadBlock(Reader& r, const Header& h, int timeSize, ZoneFile* file, std::string* error) {
  if (h.types == 0 || h.characters == 0 || (h.utIndicators != 0 && h.utIndicators != h.types) ||
      (h.stdIndicators != 0 && h.stdIndicators != h.types)) {
    *error = "its counts do not fit together";
    return false;
  }
  if (!r.Has(BlockSize(h, timeSize))) {
    *error = "it ends inside its transition data";
    return false;
  }
  const unsigned char* times = r.Take(std::size_t{h.changes} * timeSize);
  const unsigned char* indices = r.Take(h.changes);
  const unsigned char* types = r.Take(std::size_t{h.types} * 6);
  r.Take(h.characters);
  // Leap seconds are left out: the offsets are compared with the moments as
  // they are given, as the C library's own offset (tm_gmtoff) is.
  r.Take(std::size_t{h.leaps} * (timeSize + 4) + h.stdIndicators + h.utIndicators);

  std::vector<int> offsets(h.types);
  for (std::uint32_t i = 0; i < h.types; ++i) {
    const unsigned char* t = types + 6 * i;
    std::int64_t offset = Signed32(t);
    if (offset < kMostWest || offset > kMostEast || t[4] > 1 || t[5] >= h.characters) {
      *error = "one of its local time types is out of range";
      return false;
    }
    offsets[i] = static_cast<int>(offset);
  }
  file->changes.resize(h.changes);
  file->offsets.resize(h.changes);
  for (std::uint32_t i = 0; i < h.changes; ++i) {
    Timestamp t = timeSize == 8 ? Signed64(times + 8 * i) : Signed32(times + 4 * i);
    if (i > 0 && t <= file->changes[i - 1]) {
      *error = "its transitions are out of order";
      return false;
    }
    if (indices[i] >= h.types) {
      *error = "a transition names a local time type it does not have";
      return false;
    }
    file->changes[i] = t;
    file->offsets[i] = offsets[indices[i]];
  }
  file->firstOffset = offsets[0];
  return true;
}

// The footer of version 2 on: a POSIX rule between two newlines, for the
// moments after the last transition; empty when there is none.
bool ReadFooter(Reader& r, ZoneFile* file, std::string* error) {
  if (!r.Has(1) || *r.Take(1) != '\n') {
    *error = "it ends before its closing rule";
    return false;
  }
  const unsigned char* begin = r.Data() + r.At();
  const unsigned char* end = std::find(begin, r.Data() + r.Size(), '\n');
  if (end == r.Data() + r.Size()) {
    *error = "it ends inside its closing rule";
    return false;
  }
  std::string_view text(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin));
  r.Take(text.size() + 1);
  if (text.empty()) return true;
  if (!ParseRule(text, &file->rule)) {
    *error = "its closing rule cannot be read";
    return false;
  }
  file->hasRule = true;
  return true;
}

class FileZone : public Zone {
 public:
  FileZone(ZoneFile file, std::string name)
      : file_(std::move(file)), name_(std::move(name)), rule_(ZoneOfRule(file_.rule)) {}

  int OffsetAt(Timestamp utc) const override {
    const std::vector<Timestamp>& changes = file_.changes;
    if (file_.hasRule && (changes.empty() || utc >= changes.back())) return rule_->OffsetAt(utc);
    auto after = std::upper_bound(changes.begin(), changes.end(), utc);
    if (after == changes.begin()) return file_.firstOffset;
    return file_.offsets[static_cast<std::size_t>(after - changes.begin()) - 1];
  }

  std::string Describe() const override { return name_; }

 private:
  ZoneFile file_;
  std::string name_;
  std::unique_ptr<Zone> rule_;
};

}  // namespace

bool ReadZoneFile(std::string_view bytes, ZoneFile* file, std::string* error) {
  Reader r(bytes);
  Header h;
  if (!ReadHeader(r, &h, error)) return false;
  *file = ZoneFile{};
  if (h.version == '\0') return ReadBlock(r, h, 4, file, error);
  // Version 2 on: the 32-bit block is there for old readers; the 64-bit
  // one after it holds the same and more.
  if (!r.Has(BlockSize(h, 4))) {
    *error = "it ends inside its transition data";
    return false;
  }
  r.Take(static_cast<std::size_t>(BlockSize(h, 4)));
  return ReadHeader(r, &h, error) && ReadBlock(r, h, 8, file, error) && ReadFooter(r, file, error);
}

std::unique_ptr<Zone> ZoneOfFile(ZoneFile file, std::string name) {
  return std::make_unique<FileZone>(std::move(file), std::move(name));
}

}  // namespace TimeZone
