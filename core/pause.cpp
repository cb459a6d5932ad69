/*
 * Works out when a chosen pause ends and, later, whether a stored end still counts; nothing is
 * kept here, so the caller passes in the time and the stored end.
 */
#include "pause.h"

#include <cstdint>

#include "settings_file.h"

namespace Pause {

Timestamp End(Length length, Timestamp now, const WorkingTime::Rules& rules,
              TimeZone::LocalClock& clock) {
  switch (length) {
    case Length::HalfHour:
      return now + 30 * 60;
    case Length::Hour:
      return now + 60 * 60;
    case Length::UntilTomorrow:
      break;
  }
  return WorkingTime::NextDayStart(rules, clock, now);
}

// An end exactly kLongest (1468800 seconds) ahead still holds; one second more gives kNotPaused.
Timestamp InForce(Timestamp stored, Timestamp now) {
  // The distance taken unsigned: no overflow whatever the two values are.
  if (stored <= now || static_cast<std::uint64_t>(stored) - static_cast<std::uint64_t>(now) >
                           static_cast<std::uint64_t>(kLongest)) {
    return kNotPaused;
  }
  return stored;
}

Timestamp FromText(const char* text) { return SettingsFile::ParseNumber(text); }

}  // namespace Pause
