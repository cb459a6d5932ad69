// Costs of a zone by name: loading it from the zone database's file (once
// per report, and once per summary the tray program shows), and asking it
// for offsets, in its transitions and past them, where its rule is worked
// out per call.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "test_support.h"
#include "time_zone.h"

namespace {

std::unique_ptr<TimeZone::Zone> Load(const char* name) {
  std::string error;
  return TimeZone::MakeZone(name, &error);
}

void BM_LoadZoneByName(benchmark::State& state) {
  for (auto _ : state) {
    std::unique_ptr<TimeZone::Zone> zone = Load("Europe/Berlin");
    if (!zone) state.SkipWithError("no Europe/Berlin in the zone database");
    benchmark::DoNotOptimize(zone);
  }
}
BENCHMARK(BM_LoadZoneByName)->Unit(benchmark::kMicrosecond);

// Offsets an hour apart across a year: 2026 is inside the file's
// transitions, 2050 past them, under the rule.
void BM_ZoneOffsetAt(benchmark::State& state) {
  std::unique_ptr<TimeZone::Zone> zone = Load("Europe/Berlin");
  if (!zone) {
    state.SkipWithError("no Europe/Berlin in the zone database");
    return;
  }
  const Timestamp from = test_support::UtcSeconds(static_cast<int>(state.range(0)), 1, 1, 0, 0, 0);
  Timestamp t = from;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zone->OffsetAt(t));
    t = t + 3600 < from + 365 * 86400 ? t + 3600 : from;
  }
}
BENCHMARK(BM_ZoneOffsetAt)->Arg(2026)->Arg(2050);

}  // namespace
