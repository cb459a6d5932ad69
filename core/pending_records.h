// PendingRecords: log records the log could not take yet, oldest first, each
// with its own stamp. They are kept in section "Pending" of the settings file
// ("Record0", "Record1", ... up to the first empty one), so they survive a
// restart or a crash, and in memory, so they survive a settings file that
// cannot be written either: the slots the file did not take are written
// again with the next record. ActivityLog adds to them and writes them out.
#pragma once
#include "types.h"

namespace PendingRecords {

// Days of hourly answers; a log that stays out of reach longer than that
// loses the newest (README says so).
constexpr int kMostWaiting = 256;

struct Record {
  bool quitMarker;
  Timestamp moment;          // the answer's confirmation, or the quit time
  char answer[kAnswerSize];  // answers only
};

// Reads the records an earlier run left waiting; at start-up.
void Load();
int Count();
const Record& At(int index);
// False when kMostWaiting records wait already: this one is not kept.
bool Add(const Record& record);
// All of them are in the log now: every slot that held one is emptied, so
// no answer stays behind in the file's plain text.
void Clear();

}  // namespace PendingRecords
