// The working day's three readers under any text: what a reader takes, its
// canonical form reads back as the same value and writes again the same;
// what it refuses leaves nothing half-read. The moments the working time
// gives agree with Inside for a moment anywhere in 2000-2040, in zones with
// summer time north and south.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_text.h"
#include "hotkey.h"
#include "pause.h"
#include "time_zone.h"
#include "working_time.h"

namespace {

// A POSIX rule counts its offset westward, so CET-1 lies an hour ahead of UTC. The second zone's
// summer time runs from October to April, across the new year; the last zone has no changes.
const char* const kZones[] = {"CET-1CEST,M3.5.0,M10.5.0/3", "AEST-10AEDT,M10.1.0,M4.1.0/3",
                              "EST5EDT,M3.2.0,M11.1.0", "UTC0"};

// Traps instead of using assert, so the check holds in a build with NDEBUG too and the fuzzer
// keeps the input that broke it.
void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Writes *days only for a text that was accepted; after a refusal the caller's rules keep the days
// they had.
void CheckDays(const std::string& text, unsigned* days) {
  unsigned read = 0x80;  // no day: a refusal must leave it so
  if (!WorkingTime::ParseDays(text, &read)) {
    Check(read == 0x80);
    return;
  }
  Check(read != 0 && read <= WorkingTime::kEveryDay);
  const std::string canonical = WorkingTime::FormatDays(read);
  unsigned again = 0;
  Check(WorkingTime::ParseDays(canonical, &again) && again == read);
  Check(WorkingTime::FormatDays(again) == canonical);
  *days = read;
}

void CheckHours(const std::string& text, WorkingTime::Hours* hours) {
  WorkingTime::Hours read;
  // A count no accepted text can give, so it shows whether a refusal wrote to the result.
  read.count = -1;
  if (!WorkingTime::ParseHours(text, &read)) {
    Check(read.count == -1);
    return;
  }
  Check(read.count >= 1 && read.count <= WorkingTime::kMostRanges);
  for (int i = 0; i < read.count; ++i) {
    const WorkingTime::Range& r = read.ranges[i];
    Check(r.from >= 0 && r.from < WorkingTime::kMinutesPerDay);
    // Minutes from the start day's midnight; a range may run into the next day. 22:00-06:00 is
    // 1320 to 1800, and 1800 is below 1320 + 1440. A full 24 hours is allowed only as 0 to 1440.
    Check(r.to > r.from && (r.to < r.from + WorkingTime::kMinutesPerDay ||
                            (r.from == 0 && r.to == WorkingTime::kMinutesPerDay)));
    if (i > 0) {
      const WorkingTime::Range& p = read.ranges[i - 1];
      // Strictly ascending by start, then by end: duplicates cannot pass, but overlapping ranges
      // can, such as 480-720 followed by 600-780.
      Check(p.from < r.from || (p.from == r.from && p.to < r.to));
    }
  }
  const std::string canonical = WorkingTime::FormatHours(read);
  WorkingTime::Hours again;
  Check(WorkingTime::ParseHours(canonical, &again) && again == read);
  Check(WorkingTime::FormatHours(again) == canonical);
  *hours = read;
}

void CheckHotkey(const std::string& text) {
  Hotkey::Parsed parsed = Hotkey::Parse(text);
  if (parsed.refusal != Hotkey::Refusal::None) {
    // A refused text must give the empty combination, so a caller that uses it anyway holds no
    // key.
    Check(parsed.combination.key == Hotkey::Key::None && parsed.combination.modifiers == 0);
    Check(!Hotkey::Message(text, parsed).empty());
    return;
  }
  const std::string canonical = Hotkey::Format(parsed.combination);
  // No key is also a valid result, not just a refusal: it is written as the empty text, which must
  // then be accepted below.
  Check(canonical.empty() == (parsed.combination.key == Hotkey::Key::None));
  Hotkey::Parsed again = Hotkey::Parse(canonical);
  Check(again.refusal == Hotkey::Refusal::None && again.combination == parsed.combination);
  Check(Hotkey::Format(again.combination) == canonical);
}

// A stretch's first moment is working time and the second before it is not.
void CheckStart(const WorkingTime::Rules& rules, TimeZone::LocalClock& clock, Timestamp start) {
  Check(WorkingTime::Inside(rules, clock, start));
  Check(!WorkingTime::Inside(rules, clock, start - 1));
}

void CheckMoments(const WorkingTime::Rules& rules, TimeZone::LocalClock& clock, Timestamp now) {
  const bool inside = WorkingTime::Inside(rules, clock, now);
  const Timestamp stretch = WorkingTime::StretchStart(rules, clock, now);
  Check(inside == (stretch != WorkingTime::kOutside));
  // Working time without a break has no first moment, so there is no edge to check.
  if (inside && stretch != WorkingTime::kAlways) {
    Check(stretch <= now);
    CheckStart(rules, clock, stretch);
  }
  const Timestamp next = WorkingTime::NextStart(rules, clock, now);
  if (next == WorkingTime::kNever) {
    // Only working time that never stops may lack a next start.
    Check(inside);
  } else {
    // Strictly later, even when now is itself a start; the upper bound is 1,303,200 seconds.
    Check(next > now && next - now <= 15 * 86400 + 7200);
    CheckStart(rules, clock, next);
  }
  // A pause until tomorrow must be in force now and end within working time under the same rules.
  const Timestamp tomorrow = Pause::End(Pause::Length::UntilTomorrow, now, rules, clock);
  Check(tomorrow > now && Pause::Paused(tomorrow, now));
  Check(WorkingTime::Inside(rules, clock, tomorrow));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  // The range includes its upper bound, hence the minus one.
  const char* zoneRule = kZones[data.ConsumeIntegralInRange<size_t>(0, sizeof kZones / sizeof kZones[0] - 1)];
  // 2000-01-01 to 2040-01-01.
  const Timestamp now = data.ConsumeIntegralInRange<Timestamp>(946684800, 2208988800);
  const std::string daysText = data.ConsumeRandomLengthString(80);
  const std::string hoursText = data.ConsumeRandomLengthString(300);
  // Takes whatever is left, so it must come after the other reads.
  const std::string hotkeyText = data.ConsumeRemainingBytesAsString();

  WorkingTime::Rules rules;
  // The rules are filled before CheckMoments uses them; a refused text leaves its part at the
  // default, so the moments are checked for every input.
  CheckDays(daysText, &rules.days);
  CheckHours(hoursText, &rules.hours);
  CheckHotkey(hotkeyText);

  TimeZone::Rule rule;
  Check(TimeZone::ParseRule(zoneRule, &rule));
  std::unique_ptr<TimeZone::Zone> zone = TimeZone::ZoneOfRule(rule);
  TimeZone::LocalClock clock(*zone);
  CheckMoments(rules, clock, now);
  return 0;
}
