// Pause: the user's break from the automatic prompts, chosen in the tray
// menu. Its end is kept in section "VEK" as
//
//   PausedUntil=1798790400      seconds since 1970, as LastCheck and QuitTime
//
// so a pause survives a restart; 0, empty or missing: no pause. Resuming
// writes 0. While paused VEK asks only when the user asks it to.
#pragma once
#include "time_zone.h"
#include "types.h"
#include "working_time.h"

namespace Pause {

constexpr const char* kPausedUntil = "PausedUntil";
constexpr Timestamp kNotPaused = 0;

// A little more than the longest pause "until tomorrow" can give (the
// start of a range two weeks and a day ahead, when one day is a working
// day and the spring change skips its hours in the week between).
constexpr Timestamp kLongest = 17 * 86400;

enum class Length { HalfHour, Hour, UntilTomorrow };

// The end of a pause chosen at `now`; "until tomorrow" ends at the start
// of the next working day's hours (WorkingTime::NextDayStart), which with
// every hour working time is the next local midnight.
Timestamp End(Length length, Timestamp now, const WorkingTime::Rules& rules,
              TimeZone::LocalClock& clock);

// The end of the pause in force at `now`, given the stored end; kNotPaused
// when none is. A stored end that has passed is no pause. One more than
// kLongest ahead VEK never wrote: the clock was wrong when it was written
// (or is now), or the file was edited by hand. It is taken as no pause
// rather than trusted, since a pause that never ends would quietly stop the
// diary, and an ignored pause only asks as usual.
Timestamp InForce(Timestamp stored, Timestamp now);
inline bool Paused(Timestamp stored, Timestamp now) { return InForce(stored, now) != kNotPaused; }

// The stored end from the settings file's text, read as every number there
// is (SettingsFile::ParseNumber).
Timestamp FromText(const char* text);

}  // namespace Pause
