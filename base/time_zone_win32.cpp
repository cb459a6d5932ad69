// The Windows side of the time-zone seam (time_zone_system.h): the C
// runtime has no zone database and its reading of TZ is not to be trusted,
// so zone names are refused and the machine's zone is the current rule of
// the Windows setting.
#include <windows.h>

#include "time_zone_system.h"

namespace {

using TimeZone::ChangeDay;
using TimeZone::Rule;

// The current rule of the Windows setting, as a POSIX rule: Windows gives the
// bias and the two change dates in the same month/week/weekday form.
bool MachineRule(Rule* rule) {
  TIME_ZONE_INFORMATION info;
  DWORD kind = GetTimeZoneInformation(&info);
  if (kind == TIME_ZONE_ID_INVALID) return false;
  *rule = Rule{};
  rule->standardName = "local";
  rule->standardOffset = -static_cast<int>(info.Bias + info.StandardBias) * 60;
  if (info.DaylightDate.wMonth != 0 && info.StandardDate.wMonth != 0 && info.DaylightDate.wYear == 0) {
    rule->daylightName = "local summer time";
    rule->daylightOffset = -static_cast<int>(info.Bias + info.DaylightBias) * 60;
    auto change = [](const SYSTEMTIME& t) {
      ChangeDay d{};
      d.form = ChangeDay::Form::MonthWeekDay;
      d.month = t.wMonth;
      d.week = t.wDay;
      d.weekday = t.wDayOfWeek;
      d.time = t.wHour * 3600 + t.wMinute * 60 + t.wSecond;
      return d;
    };
    rule->start = change(info.DaylightDate);
    rule->end = change(info.StandardDate);
  }
  return true;
}

}  // namespace

namespace TimeZoneSystem {

std::unique_ptr<TimeZone::Zone> MachineZone(std::string* error) {
  Rule rule;
  if (!MachineRule(&rule)) {
    *error = "the Windows time-zone setting cannot be read";
    return nullptr;
  }
  return TimeZone::ZoneOfRule(rule);
}

std::unique_ptr<TimeZone::Zone> NamedZone(const std::string& name, bool fromEnvironment,
                                          std::string* error, std::string* notice) {
  if (!fromEnvironment) {
    *error = "time zone '" + name +
             "': this build knows rules, not zone names; give one such as CET-1CEST,M3.5.0,M10.5.0/3";
    return nullptr;
  }
  // TZ that is no rule is left to the Windows setting; said, so that nobody
  // takes the times for those of the zone TZ names.
  std::unique_ptr<TimeZone::Zone> zone = MachineZone(error);
  if (zone && !name.empty() && notice != nullptr) {
    *notice = "TZ '" + name + "' is no rule such as CET-1CEST,M3.5.0,M10.5.0/3; the Windows time-zone setting is used";
  }
  return zone;
}

}  // namespace TimeZoneSystem
