#include "time_zone.h"

#include <cstdint>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "civil_time.h"
#include "local_time.h"
#include "time_zone_system.h"

namespace TimeZone {
namespace {

using CivilTime::kDay;

// ------------------------------------------------------------ rule parsing

struct Cursor {
  std::string_view text;
  std::size_t at = 0;
  bool End() const { return at >= text.size(); }
  char Peek() const { return End() ? '\0' : text[at]; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++at;
    return true;
  }
};

bool ReadName(Cursor& c, std::string* name) {
  if (c.Take('<')) {  // quoted form: <+03>, <-0330>
    std::size_t close = c.text.find('>', c.at);
    if (close == std::string_view::npos || close - c.at < 3) return false;
    *name = std::string(c.text.substr(c.at, close - c.at));
    c.at = close + 1;
    return true;
  }
  std::size_t begin = c.at;
  while (std::isalpha(static_cast<unsigned char>(c.Peek()))) ++c.at;
  if (c.at - begin < 3) return false;
  *name = std::string(c.text.substr(begin, c.at - begin));
  return true;
}

bool ReadNumber(Cursor& c, int maxDigits, int* value) {
  int v = 0, digits = 0;
  while (std::isdigit(static_cast<unsigned char>(c.Peek())) && digits < maxDigits) {
    v = v * 10 + (c.text[c.at++] - '0');
    ++digits;
  }
  *value = v;
  return digits > 0;
}

// [+-]hh[:mm[:ss]], hours up to `maxHours`; seconds.
bool ReadClock(Cursor& c, int maxHours, int* seconds) {
  int sign = 1;
  if (c.Take('-')) {
    sign = -1;
  } else {
    c.Take('+');
  }
  int h = 0, m = 0, s = 0;
  if (!ReadNumber(c, 3, &h) || h > maxHours) return false;
  if (c.Take(':')) {
    if (!ReadNumber(c, 2, &m) || m > 59) return false;
    if (c.Take(':') && (!ReadNumber(c, 2, &s) || s > 59)) return false;
  }
  *seconds = sign * (h * 3600 + m * 60 + s);
  return true;
}

bool ReadChangeDay(Cursor& c, ChangeDay* day) {
  *day = ChangeDay{};
  if (c.Take('M')) {
    day->form = ChangeDay::Form::MonthWeekDay;
    if (!ReadNumber(c, 2, &day->month) || day->month < 1 || day->month > 12) return false;
    if (!c.Take('.') || !ReadNumber(c, 1, &day->week) || day->week < 1 || day->week > 5) return false;
    if (!c.Take('.') || !ReadNumber(c, 1, &day->weekday) || day->weekday > 6) return false;
  } else if (c.Take('J')) {
    day->form = ChangeDay::Form::JulianNoLeap;
    if (!ReadNumber(c, 3, &day->day) || day->day < 1 || day->day > 365) return false;
  } else {
    day->form = ChangeDay::Form::ZeroBased;
    if (!ReadNumber(c, 3, &day->day) || day->day > 365) return false;
  }
  day->time = 2 * 3600;
  if (c.Take('/') && !ReadClock(c, 167, &day->time)) return false;
  return true;
}

// ------------------------------------------------------------ rule evaluation

// Local days since 1970 of the change day in `year`.
std::int64_t ChangeDate(const ChangeDay& d, int year) {
  std::int64_t january1 = CivilTime::DaysFromDate(year, 1, 1);
  switch (d.form) {
    case ChangeDay::Form::JulianNoLeap: {
      bool leap = CivilTime::DaysInMonth(year, 2) == 29;
      return january1 + d.day - 1 + (leap && d.day >= 60 ? 1 : 0);
    }
    case ChangeDay::Form::ZeroBased:
      return january1 + d.day;
    case ChangeDay::Form::MonthWeekDay: {
      std::int64_t first = CivilTime::DaysFromDate(year, d.month, 1);
      int shift = (d.weekday - CivilTime::WeekdayOfDays(first) + 7) % 7;
      int dayOfMonth = 1 + shift + (d.week - 1) * 7;
      while (dayOfMonth > CivilTime::DaysInMonth(year, d.month)) dayOfMonth -= 7;
      return first + dayOfMonth - 1;
    }
  }
  return january1;
}

// "+01:00", or "+05:45:30" with seconds; by hand, not with snprintf, as
// VEK.EXE links the zones and mingw's printf is larger than the program.
std::string FormatOffset(int east) {
  int a = east < 0 ? -east : east;
  auto twoDigits = [](int n) { return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)}; };
  std::string text = (east < 0 ? "-" : "+") + (a / 3600 >= 100 ? std::to_string(a / 3600) : twoDigits(a / 3600)) +
                     ":" + twoDigits(a / 60 % 60);
  if (a % 60 != 0) text += ":" + twoDigits(a % 60);
  return text;
}

class RuleZone : public Zone {
 public:
  explicit RuleZone(const Rule& rule) : rule_(rule) {}

  int OffsetAt(Timestamp utc) const override {
    if (rule_.daylightName.empty()) return rule_.standardOffset;
    int year;
    int month, day;
    CivilTime::DateFromDays(CivilTime::FloorDiv(utc + rule_.standardOffset, kDay), &year, &month,
                            &day, nullptr);
    Timestamp start = ChangeDate(rule_.start, year) * kDay + rule_.start.time - rule_.standardOffset;
    Timestamp end = ChangeDate(rule_.end, year) * kDay + rule_.end.time - rule_.daylightOffset;
    bool summer = start < end ? (utc >= start && utc < end)   // northern hemisphere
                              : (utc < end || utc >= start);  // southern: summer spans new year
    return summer ? rule_.daylightOffset : rule_.standardOffset;
  }

  std::string Describe() const override {
    std::string text = rule_.standardName + " (UTC" + FormatOffset(rule_.standardOffset) + ")";
    if (!rule_.daylightName.empty()) {
      text += ", " + rule_.daylightName + " (UTC" + FormatOffset(rule_.daylightOffset) + ")";
    }
    return text;
  }

 private:
  Rule rule_;
};

}  // namespace

bool ParseRule(std::string_view text, Rule* rule) {
  Cursor c{text};
  Rule r{};
  if (!ReadName(c, &r.standardName)) return false;
  int west;
  if (!ReadClock(c, 24, &west)) return false;
  r.standardOffset = -west;
  if (!c.End()) {
    if (!ReadName(c, &r.daylightName)) return false;
    r.daylightOffset = r.standardOffset + 3600;
    if (!c.End() && c.Peek() != ',') {
      if (!ReadClock(c, 24, &west)) return false;
      r.daylightOffset = -west;
    }
    if (c.End()) {
      Cursor us{"M3.2.0,M11.1.0"};
      ReadChangeDay(us, &r.start);
      us.Take(',');
      ReadChangeDay(us, &r.end);
    } else {
      if (!c.Take(',') || !ReadChangeDay(c, &r.start) || !c.Take(',') || !ReadChangeDay(c, &r.end)) {
        return false;
      }
    }
  }
  if (!c.End()) return false;
  *rule = r;
  return true;
}

std::unique_ptr<Zone> ZoneOfRule(const Rule& rule) { return std::make_unique<RuleZone>(rule); }

std::unique_ptr<Zone> MakeZone(const std::string& given, std::string* error, std::string* notice) {
  std::string name = given;
  bool fromEnvironment = false;
  if (name.empty()) {
    const char* tz = std::getenv("TZ");
    if (tz == nullptr) return TimeZoneSystem::MachineZone(error);
    name = tz;
    fromEnvironment = true;
  }
  if (name == "UTC" || name == "GMT" || name == "Z") name = "UTC0";
  Rule rule;
  if (!name.empty() && ParseRule(name, &rule)) return ZoneOfRule(rule);
  return TimeZoneSystem::NamedZone(name, fromEnvironment, error, notice);
}

namespace {
// The C runtime's local time, asked for each offset the clock surveys: the
// rules the stamps were written by.
class RuntimeZone : public Zone {
 public:
  int OffsetAt(Timestamp utc) const override {
    std::tm local{};
    if (!LocalTime::Convert(utc, &local)) return 0;  // before 1970
    CivilTime::Moment m{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec};
    return static_cast<int>(CivilTime::LocalSeconds(m) - utc);
  }
  std::string Describe() const override { return "the machine's local time"; }
};
}  // namespace

std::unique_ptr<Zone> MachineZone() {
  LocalTime::ReadZoneRules();
  return std::make_unique<RuntimeZone>();
}

// ------------------------------------------------------------ local clock

namespace {
// Offsets lie within 25 hours west and 26 east (a rule's within 25 either
// way), so the readings of one local time lie within this of each other: a
// reading is trusted only where the window reaches this far on both sides,
// or a reading just past its edge, under an offset the window has not seen,
// would be missed.
constexpr Timestamp kReadingSpread = 51 * 3600;
constexpr Timestamp kHalfWindow = 5 * kDay;
}

bool LocalClock::CoversReadings(Timestamp utc) const {
  return utc - kReadingSpread >= windowFrom_ && utc + kReadingSpread <= windowTo_;
}

Timestamp LocalClock::FindChange(Timestamp low, Timestamp high) const {
  // zone_.OffsetAt(low) differs from OffsetAt(high): the first moment of the
  // later offset, by halving.
  int before = zone_.OffsetAt(low);
  while (high - low > 1) {
    Timestamp mid = low + (high - low) / 2;
    if (zone_.OffsetAt(mid) == before) {
      low = mid;
    } else {
      high = mid;
    }
  }
  return high;
}

void LocalClock::Survey(Timestamp around) {
  windowFrom_ = around - kHalfWindow;
  windowTo_ = around + kHalfWindow;
  pieces_.clear();
  int first = zone_.OffsetAt(windowFrom_);
  int middle = zone_.OffsetAt(around);
  int last = zone_.OffsetAt(windowTo_);
  pieces_.push_back({windowFrom_, first});
  if (middle != first) pieces_.push_back({FindChange(windowFrom_, around), middle});
  if (last != middle) pieces_.push_back({FindChange(around, windowTo_), last});
}

int LocalClock::PieceOffset(Timestamp utc) const {
  int offset = pieces_.front().offset;
  for (const Piece& p : pieces_) {
    if (utc >= p.from) offset = p.offset;
  }
  return offset;
}

int LocalClock::OffsetAt(Timestamp utc) {
  if (!Covers(utc)) Survey(utc);
  return PieceOffset(utc);
}

Timestamp LocalClock::FirstReaching(std::int64_t local) {
  Timestamp high = ToInstant(local, INT64_MIN);
  std::int64_t shown = ToLocal(high);
  if (shown <= local) return high;
  // Read with the offset before the change, `high` shows the time past the
  // gap; the moment the gap's width earlier still shows less than `local`.
  Timestamp low = high - (shown - local);
  if (ToLocal(low) >= local) return high;
  while (high - low > 1) {
    Timestamp middle = low + (high - low) / 2;
    if (ToLocal(middle) >= local) {
      high = middle;
    } else {
      low = middle;
    }
  }
  return high;
}

std::int64_t LocalClock::ToLocal(Timestamp utc) { return utc + OffsetAt(utc); }

Timestamp LocalClock::ToInstant(std::int64_t local, Timestamp notBefore) {
  // Fast path: one offset across the window, and the reading inside it.
  if (pieces_.size() == 1) {
    Timestamp t = local - pieces_[0].offset;
    if (CoversReadings(t)) return t;
  }
  // Readings: for each offset of the window, the moment that shows `local`
  // under it, if that offset is the one in force then.
  for (int attempt = 0; attempt < 2; ++attempt) {
    Timestamp readings[3];
    int count = 0;
    bool inside = true;
    for (const Piece& p : pieces_) {
      Timestamp t = local - p.offset;
      if (!CoversReadings(t)) {
        inside = false;
        break;
      }
      if (PieceOffset(t) == p.offset) readings[count++] = t;
    }
    if (!inside || pieces_.empty()) {
      Survey(local - zone_.OffsetAt(local));
      continue;
    }
    if (count == 0) {
      // Skipped by a spring change: read with the offset in force before
      // the change whose gap holds it.
      for (std::size_t i = 1; i < pieces_.size(); ++i) {
        Timestamp changeLocalBefore = pieces_[i].from + pieces_[i - 1].offset;
        Timestamp changeLocalAfter = pieces_[i].from + pieces_[i].offset;
        if (local >= changeLocalBefore && local < changeLocalAfter) return local - pieces_[i - 1].offset;
      }
      return local - pieces_.front().offset;
    }
    Timestamp earliestInOrder = INT64_MAX, latest = INT64_MIN;
    for (int i = 0; i < count; ++i) {
      if (readings[i] >= notBefore && readings[i] < earliestInOrder) earliestInOrder = readings[i];
      if (readings[i] > latest) latest = readings[i];
    }
    return earliestInOrder != INT64_MAX ? earliestInOrder : latest;
  }
  return local - zone_.OffsetAt(local);
}

}  // namespace TimeZone
