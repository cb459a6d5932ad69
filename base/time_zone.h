// Time zones: the offset from UTC in force at a real moment, and the local
// clock built on it (local time of a stamp <-> real elapsed time).
//
// Where the rules come from:
//  - a POSIX-style rule ("CET-1CEST,M3.5.0,M10.5.0/3", given by --tz or in
//    TZ) is evaluated here, the same way on every build;
//  - a zone name ("Europe/Berlin") goes to the C library's zone database on
//    Linux; Windows has no such database in its C runtime, so there a name
//    is refused with a message that asks for a rule;
//  - nothing given: the machine's setting (the C library's local time on
//    Linux, GetTimeZoneInformation's current rule on Windows).
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "stamp_clock.h"
#include "types.h"

namespace TimeZone {

class Zone {
 public:
  virtual ~Zone() = default;
  // Seconds east of UTC in force at `utc`.
  virtual int OffsetAt(Timestamp utc) const = 0;
  // What the rules are, for the report's header.
  virtual std::string Describe() const = 0;
};

// A POSIX TZ rule: std offset [dst [offset] [,start[/time],end[/time]]].
struct ChangeDay {
  enum class Form { JulianNoLeap, ZeroBased, MonthWeekDay } form;
  int day;      // Jn: 1-365; n: 0-365
  int month;    // Mm.w.d
  int week;     // 1-5, 5 = the last
  int weekday;  // 0 = Sunday
  int time;     // seconds after local midnight, may be negative or past 24 h
};

struct Rule {
  std::string standardName;
  std::string daylightName;  // empty: no summer time
  int standardOffset;        // seconds east of UTC
  int daylightOffset;
  ChangeDay start;  // into summer time, in standard time
  ChangeDay end;    // back, in summer time
};

// False when `text` is not such a rule (e.g. a zone name). A summer-time
// name without dates takes the US dates (second Sunday in March, first in
// November), as the C library does.
bool ParseRule(std::string_view text, Rule* rule);

std::unique_ptr<Zone> ZoneOfRule(const Rule& rule);

// The zone for `name` (--tz; empty: TZ, else the machine's). Null, with a
// one-line `error`, when the name (or TZ) is neither a rule nor a zone this
// build knows. On Windows a TZ that is no rule gives the machine's zone and
// a `notice` saying so.
std::unique_ptr<Zone> MakeZone(const std::string& name, std::string* error, std::string* notice = nullptr);

// The zone the log's stamps are written in: the C runtime's local time (TZ
// as the runtime itself reads it, else the machine's setting), the rules
// LogRecord::ToLocalFields writes the stamps by. Unlike MakeZone("") it
// never refuses a TZ: the stamps were written with whatever the runtime
// made of it.
std::unique_ptr<Zone> MachineZone();

// A zone's offsets near the moments being converted, found once per few
// days of log and reused: conversion is a subtraction for nearly every
// record. Assumes no zone changes its offset more than twice within four
// days, which holds for every zone's rules in use.
class LocalClock final : public StampClock {
 public:
  explicit LocalClock(const Zone& zone) : zone_(zone) {}

  // The real moment of a local time given as local seconds (CivilTime).
  // In a repeated autumn hour it takes the earliest reading not before
  // `notBefore` (the previous record), so the log stays in order; when
  // every reading is earlier, the latest one. A time skipped by a spring
  // change is read with the offset before the change.
  Timestamp ToInstant(std::int64_t localSeconds, Timestamp notBefore) override;
  // Local seconds of a real moment.
  std::int64_t ToLocal(Timestamp utc);
  int OffsetAt(Timestamp utc);

 private:
  struct Piece {
    Timestamp from;  // first moment of this offset within the window
    int offset;
  };
  void Survey(Timestamp around);
  bool Covers(Timestamp utc) const { return utc >= windowFrom_ && utc <= windowTo_; }
  bool CoversReadings(Timestamp utc) const;
  int PieceOffset(Timestamp utc) const;
  Timestamp FindChange(Timestamp low, Timestamp high) const;

  const Zone& zone_;
  Timestamp windowFrom_ = 1;
  Timestamp windowTo_ = 0;  // empty until the first survey
  std::vector<Piece> pieces_;
};

}  // namespace TimeZone
