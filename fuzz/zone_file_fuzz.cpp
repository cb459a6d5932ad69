// The zone file reader (TZif) under any bytes: a file that reads gives what
// it holds and nothing outside it. Its transitions are strictly ascending,
// each with an offset within the bounds of RFC 8536; the zone gives each
// transition's offset from its moment on and the one before until then; no
// offset is a day or more from UTC; and where the changes are far enough
// apart for the local clock's survey (more than a week and a half), every
// moment's local time reads back to it. A file that does not read says why.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "time_zone.h"

namespace {

#define Require(condition) RequireAt(condition, #condition, __LINE__)
void RequireAt(bool condition, const char* text, int line) {
  if (condition) return;
  std::fprintf(stderr, "zone_file_fuzz.cpp:%d: invariant broken: %s\n", line, text);
  __builtin_trap();
}

// The moments a log's times can take, and more: some 35,000 years either
// way. Outside them the calendar is not asked.
constexpr Timestamp kFarest = Timestamp{1} << 40;
constexpr Timestamp kDay = 86400;

bool Near(Timestamp t) { return t > -kFarest && t < kFarest; }

int Magnitude(int offset) { return offset < 0 ? -offset : offset; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(bytes), size);
  TimeZone::ZoneFile file;
  std::string error;
  if (!TimeZone::ReadZoneFile(text, &file, &error)) {
    Require(!error.empty());
    return 0;
  }
  const std::vector<Timestamp>& changes = file.changes;
  Require(file.offsets.size() == changes.size());
  for (std::size_t i = 0; i < changes.size(); ++i) {
    Require(i == 0 || changes[i - 1] < changes[i]);
    Require(file.offsets[i] >= -89999 && file.offsets[i] <= 93599);
  }
  Require(file.firstOffset >= -89999 && file.firstOffset <= 93599);

  std::unique_ptr<TimeZone::Zone> zone = TimeZone::ZoneOfFile(file, "Fuzz/Zone");
  Require(zone->Describe() == "Fuzz/Zone");
  std::vector<Timestamp> probes = {-kFarest + 1, -2208988800, 0, 946684800, 2524608000, 4102444800, kFarest - 1};
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (!Near(changes[i])) continue;
    probes.push_back(changes[i]);
    // Before the last change the transitions alone give the offsets.
    if (!file.hasRule || i + 1 < changes.size()) Require(zone->OffsetAt(changes[i]) == file.offsets[i]);
    int before = i == 0 ? file.firstOffset : file.offsets[i - 1];
    Require(zone->OffsetAt(changes[i] - 1) == before);
    probes.push_back(changes[i] - 1);
    probes.push_back(changes[i] + kDay / 2);
  }
  for (Timestamp t : probes) Require(Magnitude(zone->OffsetAt(t)) < 26 * 3600);

  // Local time and back, inside the transitions (the rule may change
  // twice in a few days) and where no two changes come within 11 days.
  bool spaced = !changes.empty() && Near(changes.front()) && Near(changes.back());
  for (std::size_t i = 1; spaced && i < changes.size(); ++i) spaced = changes[i] - changes[i - 1] > 11 * kDay;
  if (spaced) {
    TimeZone::LocalClock clock(*zone);
    for (Timestamp t : probes) {
      if (t < changes.front() + 6 * kDay || t >= changes.back() - 6 * kDay) continue;
      for (Timestamp at : {t - 3600, t, t + 1800}) Require(clock.ToInstant(clock.ToLocal(at), at) == at);
    }
  }
  return 0;
}
