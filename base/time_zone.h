// Time zones: the offset from UTC in force at a real moment, and the local
// clock built on it (local time of a stamp <-> real elapsed time). A zone is
// a value: nothing here sets TZ or asks the C library for local time (its
// zone is the whole process's), so readers with different zones may run
// side by side in one process.
//
// Where the rules come from:
//  - a POSIX-style rule ("CET-1CEST,M3.5.0,M10.5.0/3", given by --tz or in
//    TZ) is evaluated here, the same way on every build;
//  - a zone name ("Europe/Berlin") is read from the zone database's file
//    on Linux (time_zone_posix.cpp); Windows has no such database, so there
//    a name is refused with a message that asks for a rule;
//  - nothing given: the machine's setting (/etc/localtime on Linux,
//    GetTimeZoneInformation's current rule on Windows).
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

// A zone file of the database (TZif, RFC 8536, versions 1 to 4), as the
// offsets it gives: from its 64-bit data from version 2 on, else its 32-bit
// data. Leap-second records are skipped.
struct ZoneFile {
  std::vector<Timestamp> changes;  // the transitions, strictly ascending
  std::vector<int> offsets;        // in force from each transition on
  int firstOffset = 0;             // before the first (the file's type 0)
  bool hasRule = false;            // the footer's rule, from the last
  Rule rule{};                     // transition on (or always, with none)
};

// False, with the reason in `error` ("it ends inside its transition
// data"), for bytes that are no such file or are damaged.
bool ReadZoneFile(std::string_view bytes, ZoneFile* file, std::string* error);

// `name` is what Describe() gives.
std::unique_ptr<Zone> ZoneOfFile(ZoneFile file, std::string name);

// The zone for `name` (--tz; empty: TZ, else the machine's). Null, with a
// one-line `error`, when the name (or TZ) is neither a rule nor a zone this
// build knows, or its file is damaged. On Windows a TZ that is no rule gives
// the machine's zone and a `notice` saying so.
//
// On Linux TZ is read as the C library reads it: set and empty is UTC, a
// leading ':' is dropped, a name starting with '/' is that file, any other
// name is looked for under $TZDIR, else /usr/share/zoneinfo. A relative
// name never leaves that folder: one with a ".." part is refused. A rule is
// tried before a file, for --tz and TZ alike.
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
  // The first moment whose local time reaches `localSeconds`: its earliest
  // reading, or for a local time a spring change skips, the change itself.
  Timestamp FirstReaching(std::int64_t localSeconds);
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
