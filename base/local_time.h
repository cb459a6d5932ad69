// LocalTime: the C runtime's local time, one file per system:
// local_time_posix.cpp (tzset, localtime_r) and local_time_win32.cpp
// (_tzset, _localtime64). LogRecord turns its result into the stamp's
// fields, and TimeZone::MachineZone reads the stamps back by it.
#pragma once
#include <ctime>

#include "types.h"

namespace LocalTime {

// Reads the time-zone rules (TZ, else the system's setting); the
// conversions use them from then on.
void ReadZoneRules();

// The local calendar time of a moment from 1970 on; false when the runtime
// has none for it.
bool Convert(Timestamp moment, std::tm* local);

}  // namespace LocalTime
