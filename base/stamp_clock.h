// The one thing a log reader needs of a time zone: the real moment of a
// stamp's local time. The caller owns the zone and passes a clock in, so
// readers in one process may read with different zones side by side.
#pragma once
#include <cstdint>

#include "types.h"

class StampClock {
 public:
  virtual ~StampClock() = default;
  // `localSeconds`: the stamp's calendar moment counted as if the zone
  // were UTC (CivilTime::LocalSeconds). `notBefore`: the previous record's
  // moment, which picks the reading in a repeated autumn hour.
  virtual Timestamp ToInstant(std::int64_t localSeconds, Timestamp notBefore) = 0;
};
