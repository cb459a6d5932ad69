#include "civil_time.h"

#include <initializer_list>

namespace CivilTime {

void DateFromDays(std::int64_t days, int* year, int* month, int* day, int* weekday) {
  std::int64_t z = days + 719468;
  std::int64_t era = FloorDiv(z, 146097);
  std::int64_t dayOfEra = z - era * 146097;
  std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  std::int64_t mp = (5 * dayOfYear + 2) / 153;
  int d = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *year = static_cast<int>(yearOfEra + era * 400 + (m <= 2 ? 1 : 0));
  *month = m;
  *day = d;
  if (weekday != nullptr) *weekday = WeekdayOfDays(days);
}

std::int64_t LocalSeconds(const Moment& m) {
  return DaysFromDate(m.year, m.month, m.day) * kDay + m.hour * 3600 + m.minute * 60 + m.second;
}

Moment FromLocalSeconds(std::int64_t localSeconds) {
  std::int64_t days = FloorDiv(localSeconds, kDay);
  std::int64_t rest = localSeconds - days * kDay;
  Moment m{};
  DateFromDays(days, &m.year, &m.month, &m.day, nullptr);
  m.hour = static_cast<int>(rest / 3600);
  m.minute = static_cast<int>(rest / 60 % 60);
  m.second = static_cast<int>(rest % 60);
  return m;
}

const char* WeekdayName(int weekday) {
  static const char* const kNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  return kNames[weekday];
}

void FormatDate(std::int64_t days, char (&text)[kDateTextSize]) {
  int y, m, d;
  DateFromDays(days, &y, &m, &d, nullptr);
  // "%04d-%02d-%02d" by hand, not with snprintf: VEK.EXE links this, and
  // mingw's printf is larger than the rest of the program.
  char reversed[24];
  int n = 0;
  for (int field : {d, m}) {
    reversed[n++] = static_cast<char>('0' + field % 10);
    reversed[n++] = static_cast<char>('0' + field / 10 % 10);
    reversed[n++] = '-';
  }
  std::int64_t year = y < 0 ? -static_cast<std::int64_t>(y) : y;
  // At least four characters with the sign, as %04d pads.
  for (int digits = 0; digits < (y < 0 ? 3 : 4) || year > 0; ++digits, year /= 10) {
    reversed[n++] = static_cast<char>('0' + year % 10);
  }
  if (y < 0) reversed[n++] = '-';
  int length = n < kDateTextSize - 1 ? n : kDateTextSize - 1;  // cut as snprintf would
  for (int i = 0; i < length; ++i) text[i] = reversed[n - 1 - i];
  text[length] = '\0';
}

}  // namespace CivilTime
