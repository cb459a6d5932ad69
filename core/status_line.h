// StatusLine: what VEK knows now, for the tray icon's tooltip: the last
// answer, the local time it was given and how much of today the answers
// cover so far. TodayTally follows the answers and quit markers and counts
// their time with the log's own attribution (attribution.h), so the tooltip
// and the report count time the same way. It keeps a few numbers, not a
// list: a run may last for weeks. At the start it is seeded from the log's
// tail (SeedFromLog), so a restart keeps the day's answers.
#pragma once
#include "types.h"

// "H:MM" of a duration, the seconds cut off: how the tooltip and the summary
// show time.
constexpr int kHoursMinutesSize = 24;
void FormatHoursMinutes(Timestamp seconds, char (&text)[kHoursMinutesSize]);

struct StatusLine {
  bool known = false;  // an answer this run; else the plain "VEK"
  char answer[kAnswerSize] = {};
  char since[6] = {};   // "HH:MM", local time
  char today[kHoursMinutesSize] = {};  // answered time since local midnight
  char pausedUntil[6] = {};  // "HH:MM" while a pause is in force; else empty
};

class TodayTally {
 public:
  // `interval`: seconds between prompts, as the attribution limits answers.
  void SetInterval(Timestamp interval) { interval_ = interval; }
  // An answer given at `stamp` (logged or waiting for the log).
  void OnAnswer(const char* answer, Timestamp stamp);
  // A marker at `stamp` (quit, away, paused): the last answer's time ends there.
  void OnQuit(Timestamp stamp);
  // An away marker: the same, but a back marker after it lets the answer go
  // on (OnBack), counted from the back marker's stamp, as the log's reader
  // counts it.
  void OnAway(Timestamp stamp);
  void OnBack(Timestamp stamp);
  StatusLine At(Timestamp now) const;

 private:
  Timestamp interval_ = 3600;
  bool any_ = false;
  bool open_ = false;       // the last answer's time still runs
  bool resumable_ = false;  // a back marker lets it run again
  Timestamp last_ = 0;      // the last answer's stamp
  Timestamp from_ = 0;      // what its running time counts from: its stamp, or a back marker's
  Timestamp day_ = 0;       // local midnight before it, or before the quit marker after it
  Timestamp finished_ = 0;  // what the answers before it (all, after a quit marker) cover since day_
  char answer_[kAnswerSize] = {};
};

// Replays the log's records from the day before today on (as the log's
// reader reads them, log_reader.h, stamps in the machine's zone) into
// `tally`, whose interval is set: its answers as the platform's text
// (`encoding`: the bytes as they are, or UTF-8). A missing or unreadable
// log leaves the tally as it was.
void SeedFromLog(TodayTally& tally, const char* logPath, Timestamp now, TextEncoding encoding);
