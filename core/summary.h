// What the summary window shows: the answers of today or of this week, each
// with its time and its share of the tracked time, and the time nobody
// answered for, VEK was not running, its user was away or VEK was paused.
// The numbers are vek-report's for the same log and range (its reader,
// attribution, range and tally, with its defaults: forward, five minutes'
// grace, weeks from Monday, answers grouped without regard to case). Only the log's tail that can hold the range is
// read, so the window opens at once whatever the log's size.
//
// Both front ends show the rows as they come, with the texts made here, and
// open vek-report's page of the same range with ReportCommand.
//
// The texts: time as "H:MM" with the seconds cut off, as the tooltip shows
// it (vek-report rounds to the nearest minute, so its page may show a
// minute more); a share as a whole percent of the tracked time, halves up
// (SharePercent). The seconds are vek-report's to the second. Two things
// may differ from vek-report's page: a group logged in several spellings
// is named by the one most logged in the part read, where vek-report
// counts the whole log; and of a log whose clock went back from inside the
// range to before it, only what follows the going back is read (log_tail.h).
#pragma once
#include <string>
#include <vector>

#include "time_zone.h"
#include "types.h"

namespace Summary {

enum class Span { Today, ThisWeek };

struct Row {
  enum class Kind { Answer, Unanswered, NotRunning, Away, Paused } kind;
  std::string answer;  // Answer: UTF-8, the name vek-report gives the group
  Timestamp seconds;
  std::string time;   // "H:MM", as the tooltip shows time
  std::string share;  // Answer: "42%" of the tracked time; else empty
};

struct Result {
  enum class Status { Ok, NoLog, CannotRead } status = Status::Ok;
  Timestamp from = 0;  // the range's first moment
  Timestamp to = 0;    // after its last
  Timestamp tracked = 0;
  Timestamp unanswered = 0;
  Timestamp notRunning = 0;
  Timestamp away = 0;
  Timestamp paused = 0;
  // The answers with time, the most first (equal times by name), then
  // "unanswered", "not running", "away" and "paused" when they have time.
  std::vector<Row> rows;
  std::int64_t readFrom = 0;  // the byte offset the reading started at
};

struct Request {
  const char* logPath;
  Span span;
  Timestamp now;
  Timestamp interval;  // seconds between prompts, as the settings give them (0 or less: a minute)
  const TimeZone::Zone* zone;  // the machine's: TimeZone::MachineZone()
};

// Status NoLog when the log does not exist, CannotRead when it cannot be
// opened or read; an empty log, or one with nothing in the range, is Ok
// without rows.
Result Read(const Request& request);

// `part`'s share of `whole` in whole percent, halves rounded up; 0 for an
// empty whole.
int SharePercent(Timestamp part, Timestamp whole);

// vek-report's command line for the HTML page of the same log and range,
// written to `pagePath`: the program first, then one argument each, for the
// platform's process call without a shell in between.
std::vector<std::string> ReportCommand(const char* reportProgram, const char* logPath,
                                       const char* settingsPath, Span span, const char* pagePath);

}  // namespace Summary
