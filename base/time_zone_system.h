// TimeZoneSystem: where a zone that is no rule comes from, one side per
// system: time_zone_posix.cpp (the zone database's files) and
// time_zone_win32.cpp (GetTimeZoneInformation). MakeZone (time_zone.cpp)
// is the only caller: it has taken TZ from the environment and tried the
// text as a rule first; the rules themselves are evaluated in time_zone.cpp
// on both. Each call reads what it needs and keeps nothing: no state of the
// process or the C library is set.
#pragma once
#include <memory>
#include <string>

#include "time_zone.h"

namespace TimeZoneSystem {

// The machine's own zone, TZ being unset. Null, with a one-line `error`,
// when the setting cannot be read.
std::unique_ptr<TimeZone::Zone> MachineZone(std::string* error);

// The zone for `name`, which is no rule: from --tz, or from TZ when
// `fromEnvironment` (then it may be empty: TZ set to nothing). Null, with
// a one-line `error`, when this system knows no such zone; a `notice` (may
// be null) when another zone is used in its place.
std::unique_ptr<TimeZone::Zone> NamedZone(const std::string& name, bool fromEnvironment,
                                          std::string* error, std::string* notice);

}  // namespace TimeZoneSystem
