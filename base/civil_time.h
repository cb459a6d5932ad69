// Calendar arithmetic without a time zone: dates and clock times as numbers
// of days and seconds, in the proleptic Gregorian calendar, and the English
// names of days and months. The log's stamps (log_record.h) and the report's
// dates and zones are built on it; a zone's offsets go on top.
#pragma once
#include <cstdint>

namespace CivilTime {

// A local calendar moment; `second` may be 60 where a stamp shows a leap
// second (it then reads as the first second of the next minute).
struct Moment {
  int year;
  int month;  // 1-12
  int day;    // 1-31
  int hour;
  int minute;
  int second;
};

// Floor division, the remainder taken towards minus infinity (dates before 1970).
inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Days since 1970-01-01 of a date, negative before it. Inline, as are the
// weekday and the month's length: the stamp's checks use them, and VEK.EXE
// then links none of the rest.
inline std::int64_t DaysFromDate(int year, int month, int day) {
  std::int64_t y = year - (month <= 2 ? 1 : 0);
  std::int64_t era = FloorDiv(y, 400);
  std::int64_t yearOfEra = y - era * 400;
  std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// The date of a day count; `weekday` 0 = Sunday.
void DateFromDays(std::int64_t days, int* year, int* month, int* day, int* weekday);

// Seconds since 1970-01-01 00:00:00 of a calendar moment, as if the zone
// were UTC: "local seconds", which the zone's offset turns into real time.
std::int64_t LocalSeconds(const Moment& moment);
Moment FromLocalSeconds(std::int64_t localSeconds);
// 0 = Sunday; 1970-01-01 was a Thursday.
inline int WeekdayOfDays(std::int64_t days) { return static_cast<int>(((days % 7) + 7 + 4) % 7); }

inline bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }
inline int DaysInMonth(int year, int month) {
  constexpr int kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDaysIn[month - 1];
}

// "SunMon...Sat" and "JanFeb...Dec": three letters each, in order.
constexpr char kWeekdayAbbreviations[] = "SunMonTueWedThuFriSat";
constexpr char kMonthAbbreviations[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
// "Sunday" for 0 ... "Saturday" for 6.
const char* WeekdayName(int weekday);

// "YYYY-MM-DD" of a day count.
constexpr int kDateTextSize = 16;
void FormatDate(std::int64_t days, char (&text)[kDateTextSize]);

constexpr std::int64_t kDay = 86400;

}  // namespace CivilTime
