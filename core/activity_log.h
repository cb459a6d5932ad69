// ActivityLog appends time-stamped answers and quit markers to a plain-text
// file with CR LF line ends; the records' bytes come from LogRecord
// (log_record.h), which owns the format. The file is opened for each record
// and closed again; it is never read beyond its last byte. Failures lose the
// record silently.
#pragma once
#include "log_record.h"
#include "types.h"

namespace ActivityLog {

constexpr int kStampLength = LogRecord::kStampLength;

// LogPath for the run; relative paths follow the current directory.
void SetPath(const char* logPath);
const char* Path();

// The stamp of a moment's local time (LogRecord::FormatStamp). False (and
// nothing written) when the moment has no local time, e.g. before 1970.
bool FormatTimeStamp(Timestamp moment, char (&stamp)[kStampLength + 1]);

bool AppendAnswer(const char* answer, Timestamp now);
bool AppendQuitMarker(Timestamp quitTime);

}  // namespace ActivityLog
