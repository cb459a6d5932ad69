// ActivityLog appends time-stamped answers and quit markers to a plain-text
// file with CR LF line ends. The file is opened for each record and closed
// again; it is never read beyond its last byte. Failures lose the record
// silently.
#pragma once
#include "types.h"

namespace ActivityLog {

constexpr int kStampLength = 24;

// Reads the time-zone rules; local times use them for the rest of the run.
void InitTimeZone();

// LogPath for the run; relative paths follow the current directory.
void SetPath(const char* logPath);
const char* Path();

// "Fri Mar 05 09:05:07 1999": English names, zero-padded day. False (and
// nothing written) when the moment has no local time, e.g. before 1970.
bool FormatTimeStamp(Timestamp moment, char (&stamp)[kStampLength + 1]);

bool AppendAnswer(const char* answer, Timestamp now);
bool AppendQuitMarker(Timestamp quitTime);

}  // namespace ActivityLog
