/*
 * Turns the report's numbers, times and enum values into the text that is shown. Times pass
 * through a LocalClock to become local civil time, while day numbers go straight to the date
 * routines. The labels are layered: a day label adds a weekday to the plain date, and a period
 * label builds on one or the other. Nothing is kept between calls except what the caller's clock
 * may hold.
 */
#include <cinttypes>
#include <cstdio>

#include "civil_time.h"
#include "report_writer.h"

namespace ReportFormat {

const char* GroupingName(const ReportContext& context) {
  return context.byLog ? "log" : context.grouping == Grouping::Category ? "category" : "answer";
}

std::string Duration(Timestamp seconds, bool withSeconds) {
  char text[40];
  if (withSeconds) {
    std::snprintf(text, sizeof text, "%" PRId64 ":%02d:%02d", seconds / 3600,
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  } else {
    // Rounds to the nearest minute before splitting off the hours, so the carry reaches them: 89
    // seconds give 0:01, 90 give 0:02, and 3599 give 1:00 and not 0:60.
    Timestamp minutes = (seconds + 30) / 60;
    std::snprintf(text, sizeof text, "%" PRId64 ":%02d", minutes / 60, static_cast<int>(minutes % 60));
  }
  return text;
}

// Decimal hours take precedence: withSeconds has no effect when decimal is set.
std::string Duration(Timestamp seconds, bool withSeconds, bool decimal) {
  return decimal ? DecimalHours(seconds) : Duration(seconds, withSeconds);
}

std::string DecimalHours(Timestamp seconds) {
  // Hundredths of an hour, halves up: 7:15 is 7.25, a 6-minute step 0.10.
  Timestamp hundredths = (seconds * 100 + 1800) / 3600;
  char text[40];
  std::snprintf(text, sizeof text, "%" PRId64 ".%02d", hundredths / 100, static_cast<int>(hundredths % 100));
  return text;
}

std::string RoundingNote(const DayRounding::Rule& rule) {
  return "each answer's time per day rounded " + DayRounding::Describe(rule);
}

std::string LocalTime(TimeZone::LocalClock& clock, Timestamp t) {
  CivilTime::Moment m = CivilTime::FromLocalSeconds(clock.ToLocal(t));
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", m.year, m.month, m.day, m.hour,
                m.minute, m.second);
  return text;
}

std::string IsoTime(TimeZone::LocalClock& clock, Timestamp t) {
  int offset = clock.OffsetAt(t);
  CivilTime::Moment m = CivilTime::FromLocalSeconds(t + offset);
  // The sign is printed separately, so the division works on the magnitude: an offset of -5400
  // gives a = 5400 and the text -01:30.
  int a = offset < 0 ? -offset : offset;
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", m.year, m.month, m.day,
                m.hour, m.minute, m.second, offset < 0 ? '-' : '+', a / 3600, a / 60 % 60);
  return text;
}

std::string Date(std::int64_t days) {
  char text[CivilTime::kDateTextSize];
  CivilTime::FormatDate(days, text);
  return text;
}

std::string DayLabel(std::int64_t days) {
  // The abbreviations stand in one string, three letters each with no separator, so weekday n
  // starts at 3 * n.
  return std::string(CivilTime::kWeekdayAbbreviations + 3 * CivilTime::WeekdayOfDays(days), 3) + " " + Date(days);
}

std::string PeriodLabel(ReportRange::Period period, std::int64_t firstDay) {
  switch (period) {
    case ReportRange::Period::Day: return DayLabel(firstDay);
    case ReportRange::Period::Week: return "week of " + Date(firstDay);
    // The first seven characters of YYYY-MM-DD are the year and month.
    case ReportRange::Period::Month: return Date(firstDay).substr(0, 7);
  }
  // Reached only by a value outside the enum; the switch has no default.
  return Date(firstDay);
}

const char* PeriodName(ReportRange::Period period) {
  switch (period) {
    case ReportRange::Period::Day: return "day";
    case ReportRange::Period::Week: return "week";
    case ReportRange::Period::Month: return "month";
  }
  return "day";
}

const char* KindName(Stretch::Kind kind) {
  switch (kind) {
    case Stretch::Kind::Answer: return "answer";
    case Stretch::Kind::Unanswered: return "unanswered";
    case Stretch::Kind::NotRunning: return "not running";
    case Stretch::Kind::Away: return "away";
    case Stretch::Kind::Paused: return "paused";
    case Stretch::Kind::Unmatched: return "not matching";
  }
  return "answer";
}

std::string Percent(Timestamp part, Timestamp whole) {
  char text[16];
  // An empty whole gives 0.0 and avoids dividing by zero.
  std::snprintf(text, sizeof text, "%.1f", whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0);
  return text;
}

}  // namespace ReportFormat
