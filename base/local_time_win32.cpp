#include "local_time.h"

namespace LocalTime {

void ReadZoneRules() { _tzset(); }

bool Convert(Timestamp moment, std::tm* local) {
  // time_t is 32 bits in this runtime: the 64-bit call reaches past 2038.
  // Its result is the runtime's own for this thread, copied at once.
  __time64_t t = moment;
  std::tm* converted = _localtime64(&t);
  if (converted == nullptr) return false;
  *local = *converted;
  return true;
}

}  // namespace LocalTime
