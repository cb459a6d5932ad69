// ActivityLog appends time-stamped answers and markers (quit, away, pause) to a plain-text
// file with CR LF line ends; the records' bytes come from LogRecord
// (log_record.h), which owns the format. The file is opened for each record
// and closed again; it is never read beyond its last byte.
//
// A record the log cannot take (folder missing, file locked, disk full,
// read-only medium) is not lost: it waits, with its own stamp, among the
// log's PendingRecords and goes in, in order, before the next record that
// can be written, or when WritePending succeeds. One the log's last 64 KB hold
// already, with the same stamp and text (a kill came before the settings
// file let it go, or that file took no write since), is not written again.
// A record goes out in one write, on a line of its own, flushed to the
// device before the call returns; a write that fails half-way is cut back
// off the file. The file calls are the system's (log_file.h).
#pragma once
#include "log_record.h"
#include "pending_records.h"
#include "types.h"

class ActivityLog {
 public:
  static constexpr int kStampLength = LogRecord::kStampLength;

  // The records that wait are kept in `settings`, which outlives this object.
  explicit ActivityLog(const SettingsFile& settings) : pending_(settings) {}

  // Why the log took no record the last time it was tried.
  enum class Problem { None, FolderMissing, NoAccess, DiskFull, NotAFile, PathTooLong, Other };

  // LogPath for the run; relative paths follow the current directory; an
  // empty one (a "LogFile" too long to use) takes no record. Also
  // picks up the records an earlier run left waiting.
  void SetPath(const char* logPath);
  // Later in the run (the options): only the path changes; the records that
  // wait stay as they are in memory and go into the new log at the next try.
  void ChangePath(const char* logPath);
  const char* Path() const { return path_; }

  // The stamp of a moment's local time (LogRecord::FormatStamp). False (and
  // nothing written) when the moment has no local time, e.g. before 1970.
  static bool FormatTimeStamp(Timestamp moment, char (&stamp)[kStampLength + 1]);

  // True when the record and every one that waited are in the log; false when
  // they wait (or when the moment has no local time to stamp: that record is
  // dropped, since no stamp could ever be written for it).
  bool AppendAnswer(const char* answer, Timestamp now);
  bool AppendQuitMarker(Timestamp quitTime);
  // A quit, away or pause marker stamped `moment`, by the same road.
  bool AppendMarker(LogRecord::Marker marker, Timestamp moment);

  // Tries the waiting records again; true when none waits any more.
  bool WritePending();
  int PendingCount() const { return pending_.Count(); }
  Problem LastProblem() const { return problem_; }

 private:
  bool Append(const PendingRecords::Record* record);
  bool AppendAll(const char* bytes, int length);

  char path_[kPathSize] = "";
  Problem problem_ = Problem::None;
  PendingRecords pending_;
};
