// Zone files (TZif) from their bytes, written here by a small writer: which
// of the file's data gives the offsets, in each version, and damaged files,
// which give a reason and never a crash. Runs natively and under Wine.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "test_support.h"
#include "time_zone.h"

using test_support::UtcSeconds;

namespace {

struct LocalType {
  int offset;
  bool dst;
};

// The data of one block of a zone file.
struct Block {
  std::vector<std::int64_t> changes;
  std::vector<unsigned char> types;  // of each change
  std::vector<LocalType> localTypes = {{0, false}};
  int leaps = 0;
};

void Put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift & 0xff);
}

void Put64(std::string& out, std::int64_t v) {
  Put32(out, static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32));
  Put32(out, static_cast<std::uint32_t>(v));
}

void PutBlock(std::string& out, char version, const Block& b, int timeSize) {
  const std::string names("LMT\0", 4);
  out += "TZif";
  out += version;
  out += std::string(15, '\0');
  std::uint32_t types = static_cast<std::uint32_t>(b.localTypes.size());
  Put32(out, types);  // UT indicators
  Put32(out, types);  // standard-time indicators
  Put32(out, static_cast<std::uint32_t>(b.leaps));
  Put32(out, static_cast<std::uint32_t>(b.changes.size()));
  Put32(out, types);
  Put32(out, static_cast<std::uint32_t>(names.size()));
  for (std::int64_t t : b.changes) {
    if (timeSize == 8) {
      Put64(out, t);
    } else {
      Put32(out, static_cast<std::uint32_t>(t));
    }
  }
  for (unsigned char i : b.types) out += static_cast<char>(i);
  for (const LocalType& t : b.localTypes) {
    Put32(out, static_cast<std::uint32_t>(t.offset));
    out += static_cast<char>(t.dst ? 1 : 0);
    out += '\0';
  }
  out += names;
  for (int i = 0; i < b.leaps; ++i) {
    // A leap second at the start of 1972 and on, one more each time.
    if (timeSize == 8) {
      Put64(out, 63072000 + i * 15778800LL);
    } else {
      Put32(out, static_cast<std::uint32_t>(63072000 + i * 15778800LL));
    }
    Put32(out, static_cast<std::uint32_t>(i + 1));
  }
  out += std::string(2 * b.localTypes.size(), '\0');
}

// Version 1: one 32-bit block.
std::string FileV1(const Block& b) {
  std::string out;
  PutBlock(out, '\0', b, 4);
  return out;
}

// Version 2 on: a 32-bit block for old readers (`old`), then the 64-bit
// one and the rule.
std::string FileV2(char version, const Block& old, const Block& b, const std::string& rule) {
  std::string out;
  PutBlock(out, version, old, 4);
  PutBlock(out, version, b, 8);
  out += "\n" + rule + "\n";
  return out;
}

std::unique_ptr<TimeZone::Zone> Load(const std::string& bytes) {
  TimeZone::ZoneFile file;
  std::string error;
  if (!TimeZone::ReadZoneFile(bytes, &file, &error)) {
    ADD_FAILURE() << error;
    return nullptr;
  }
  return TimeZone::ZoneOfFile(file, "Test/Zone");
}

// The end of local mean time: late enough for 32-bit data.
const Timestamp kLmtEnd = UtcSeconds(1910, 1, 1, 0, 0, 0);
const Timestamp k2000 = UtcSeconds(2000, 1, 1, 0, 0, 0);
const Timestamp k2050 = UtcSeconds(2050, 1, 1, 0, 0, 0);
const Timestamp kSummer2000 = UtcSeconds(2000, 4, 1, 0, 0, 0);
const Timestamp kWinter2000 = UtcSeconds(2000, 11, 16, 0, 0, 0);
const Timestamp kSummer2050 = UtcSeconds(2050, 7, 1, 0, 0, 0);

// LMT (+0:53:28) before 1910, then +1, with summer time (+2) once in 2000.
Block Plain() {
  Block b;
  b.localTypes = {{3208, false}, {3600, false}, {7200, true}};
  b.changes = {kLmtEnd, kSummer2000, kWinter2000};
  b.types = {1, 2, 1};
  return b;
}

struct OffsetCase {
  Timestamp utc;
  int offset;
};

struct FileCase {
  const char* name;
  std::string bytes;
  std::vector<OffsetCase> offsets;
};

TEST(TimeZoneFileTest, OffsetsComeFromTheDataOfTheFilesVersion) {
  Block old = Plain();
  old.localTypes = {{-36000, false}};  // what only an old reader would see
  old.changes.clear();
  old.types.clear();
  Block empty;
  empty.localTypes = {{-18000, false}};
  Block leaps = Plain();
  leaps.leaps = 3;
  const FileCase cases[] = {
      {"version 1: its 32-bit data, the last type after the last change",
       FileV1(Plain()),
       {{kLmtEnd - 1, 3208}, {kLmtEnd, 3600}, {kSummer2000 - 1, 3600}, {kSummer2000, 7200}, {kWinter2000, 3600},
        {kSummer2050, 3600}}},
      {"version 2: the 64-bit data, then the rule",
       FileV2('2', old, Plain(), "CET-1CEST,M3.5.0,M10.5.0/3"),
       {{kLmtEnd - 1, 3208},
        {kSummer2000, 7200},
        {kWinter2000, 3600},
        {kSummer2050, 7200},
        {UtcSeconds(2050, 3, 27, 0, 59, 59), 3600},
        {UtcSeconds(2050, 3, 27, 1, 0, 0), 7200},
        {UtcSeconds(2050, 10, 30, 1, 0, 0), 3600}}},
      {"version 2, an empty rule: the last type",
       FileV2('2', old, Plain(), ""),
       {{kSummer2050, 3600}}},
      {"version 2, times before 1901 and after 2038 that 32 bits cannot hold",
       [] {
         Block b = Plain();
         b.changes = {UtcSeconds(1850, 1, 1, 0, 0, 0), UtcSeconds(2060, 1, 1, 0, 0, 0),
                      UtcSeconds(2070, 1, 1, 0, 0, 0)};
         return FileV2('2', Block(), b, "");
       }(),
       {{UtcSeconds(1849, 12, 31, 0, 0, 0), 3208},
        {kLmtEnd, 3600},
        {UtcSeconds(2060, 6, 1, 0, 0, 0), 7200},
        {UtcSeconds(2080, 1, 1, 0, 0, 0), 3600}}},
      {"version 3: a rule with a change at 26:00 and summer time all year",
       FileV2('3', old, Plain(), "IST-2IDT,M3.4.4/26,M10.5.0"),
       {{UtcSeconds(2050, 3, 24, 23, 59, 59), 7200}, {UtcSeconds(2050, 3, 25, 0, 0, 0), 10800}}},
      {"version 3: summer time all year",
       FileV2('3', old, Plain(), "EST5EDT,0/0,J365/25"),
       {{UtcSeconds(2050, 1, 1, 12, 0, 0), -14400}, {UtcSeconds(2050, 12, 31, 12, 0, 0), -14400}}},
      {"version 4 with leap seconds: the offsets are the types', as given",
       FileV2('4', old, leaps, ""),
       {{kSummer2000 - 1, 3600}, {kSummer2000, 7200}, {kSummer2050, 3600}}},
      {"no changes, a rule: the rule throughout", FileV2('2', old, empty, "<-03>3"), {{kLmtEnd, -10800}, {k2050, -10800}}},
      {"no changes, no rule: type 0", FileV2('2', old, empty, ""), {{kLmtEnd, -18000}, {k2050, -18000}}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TimeZone::Zone> zone = Load(c.bytes);
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->Describe(), "Test/Zone");
    for (const OffsetCase& o : c.offsets) EXPECT_EQ(zone->OffsetAt(o.utc), o.offset) << "at " << o.utc;
  }
}

struct DamageCase {
  const char* name;
  std::string bytes;
  const char* error;
};

TEST(TimeZoneFileTest, DamagedFilesGiveTheReason) {
  const std::string rule = "CET-1CEST,M3.5.0,M10.5.0/3";
  const std::string good = FileV2('2', Plain(), Plain(), rule);
  const std::size_t dataSize = good.size() - rule.size() - 2;
  std::size_t v1Size = FileV1(Plain()).size();
  auto with = [&](std::size_t at, const std::string& bytes) {
    std::string out = good;
    out.replace(at, bytes.size(), bytes);
    return out;
  };
  auto count = [](std::uint32_t v) {
    std::string out;
    Put32(out, v);
    return out;
  };
  Block unordered = Plain();
  unordered.changes = {k2000, kLmtEnd, k2050};
  Block badType = Plain();
  badType.types = {1, 3, 1};
  Block farOffset = Plain();
  farOffset.localTypes[1].offset = 26 * 3600;
  Block noTypes = Plain();
  noTypes.localTypes.clear();
  noTypes.changes.clear();
  noTypes.types.clear();
  const DamageCase cases[] = {
      {"empty", "", "it ends inside its header"},
      {"not a zone file", "# tzdb data for Europe/Berlin\nZone Europe/Berlin 0:53:28 - LMT 1893 Apr\n",
       "it does not begin as a zone file does (TZif)"},
      {"a version before 2 that is not 1", with(4, "1"), "its version is unknown"},
      {"the second header damaged", with(v1Size, "TZxf"), "it does not begin as a zone file does (TZif)"},
      {"a count of transitions far past the end", with(v1Size + 32, count(0xffffffffu)),
       "it ends inside its transition data"},
      {"old block's count past the end", with(32, count(0x10000000u)), "it ends inside its transition data"},
      {"UT indicators not one per type", with(v1Size + 20, count(2)), "its counts do not fit together"},
      {"transitions out of order", FileV2('2', Plain(), unordered, ""), "its transitions are out of order"},
      {"a transition to a type it lacks", FileV2('2', Plain(), badType, ""),
       "a transition names a local time type it does not have"},
      {"an offset of 26 hours", FileV2('2', Plain(), farOffset, ""), "one of its local time types is out of range"},
      {"no types", FileV2('2', Plain(), noTypes, ""), "its counts do not fit together"},
      {"no newline before the rule", good.substr(0, dataSize) + "X", "it ends before its closing rule"},
      {"the rule cut off", good.substr(0, good.size() - 1), "it ends inside its closing rule"},
      {"a rule that is none", FileV2('2', Plain(), Plain(), "Europe/Berlin"), "its closing rule cannot be read"},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    TimeZone::ZoneFile file;
    std::string error;
    EXPECT_FALSE(TimeZone::ReadZoneFile(c.bytes, &file, &error));
    EXPECT_EQ(error, c.error);
  }
}

// Every cut of a file, and every byte of it changed, either reads or gives
// a reason; a file that reads gives offsets within a day either way.
TEST(TimeZoneFileTest, EveryCutAndChangedByteIsSafe) {
  const std::string good = FileV2('3', Plain(), Plain(), "<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45");
  ASSERT_TRUE(Load(good));
  for (std::size_t size = 0; size < good.size(); ++size) {
    TimeZone::ZoneFile file;
    std::string error;
    ASSERT_FALSE(TimeZone::ReadZoneFile(good.substr(0, size), &file, &error)) << "cut at " << size;
    ASSERT_FALSE(error.empty());
  }
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (int value : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
      std::string bytes = good;
      bytes[at] = static_cast<char>(value);
      TimeZone::ZoneFile file;
      std::string error;
      if (!TimeZone::ReadZoneFile(bytes, &file, &error)) {
        ASSERT_FALSE(error.empty());
        continue;
      }
      std::unique_ptr<TimeZone::Zone> zone = TimeZone::ZoneOfFile(file, "x");
      for (Timestamp t : {kLmtEnd - 1, kLmtEnd, kSummer2000, k2050, kSummer2050}) {
        int offset = zone->OffsetAt(t);
        ASSERT_LT(offset < 0 ? -offset : offset, 26 * 3600) << "byte " << at << " = " << value;
      }
    }
  }
}

}  // namespace
