#include "local_time.h"

namespace LocalTime {

void ReadZoneRules() { tzset(); }

bool Convert(Timestamp moment, std::tm* local) {
  std::time_t t = static_cast<std::time_t>(moment);
  return localtime_r(&t, local) != nullptr;
}

}  // namespace LocalTime
