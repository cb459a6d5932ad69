#include "pending_records.h"


#include "settings_file.h"
#include "text.h"

namespace PendingRecords {
namespace {

constexpr const char* kSection = "Pending";

Record g_records[kMostWaiting];
int g_count = 0;
// The leading records the file holds in their own slots; the others are in
// memory only, for a settings file that took no write.
int g_saved = 0;
// The slots that may hold text: of this list, or left by an older version.
int g_slotsUsed = 0;

// "Record0", "Record1", ...
struct RecordKey {
  char text[8 + SettingsFile::kNumberSize] = "Record";
  explicit RecordKey(int index) {
    char number[SettingsFile::kNumberSize];
    SettingsFile::FormatNumber(index, number);
    CopyText(text + 6, sizeof text - 6, number);
  }
};

// A value: 'A' or 'Q', the moment in decimal, and for an answer a blank and
// its text; in quotes, so blanks at the answer's ends survive the reading.
void Compose(const Record& record, char (&value)[kPathSize]) {
  char number[SettingsFile::kNumberSize];
  SettingsFile::FormatNumber(record.moment, number);
  int n = 0;
  value[n++] = '"';
  value[n++] = record.quitMarker ? 'Q' : 'A';
  n += CopyText(value + n, kPathSize - n, number);
  if (!record.quitMarker) {
    value[n++] = ' ';
    n += CopyText(value + n, kPathSize - n - 1, record.answer);
  }
  value[n++] = '"';
  value[n] = '\0';
}

// False for anything this program did not write.
bool Parse(const char* value, Record* record) {
  if (value[0] != 'A' && value[0] != 'Q') return false;
  *record = Record{};
  record->quitMarker = value[0] == 'Q';
  const char* p = value + 1;
  if (*p == '-') ++p;
  if (*p < '0' || *p > '9') return false;
  while (*p >= '0' && *p <= '9') ++p;
  record->moment = SettingsFile::ParseNumber(value + 1);
  if (record->quitMarker) return *p == '\0';
  if (*p != ' ') return false;
  CopyText(record->answer, kAnswerSize, p + 1);
  return true;
}

bool WriteSlot(int index, const char* value) {
  return SettingsFile::WriteText(kSection, RecordKey(index).text, value);
}

// The slot after the list ends it first, so an older record left there by an
// earlier outage cannot come back; then the records the file lacks go into
// their slots, oldest first. What the file refuses is tried again next time.
void Save() {
  if (!WriteSlot(g_count, "")) return;
  for (; g_saved < g_count; ++g_saved) {
    char value[kPathSize];
    Compose(g_records[g_saved], value);
    if (!WriteSlot(g_saved, value)) break;
  }
  if (g_saved > g_slotsUsed) g_slotsUsed = g_saved;
}

}  // namespace

void Load() {
  g_count = 0;
  g_saved = 0;
  g_slotsUsed = 0;
  char value[kPathSize];
  int index = 0;
  for (; g_count < kMostWaiting; ++index) {
    SettingsFile::ReadText(kSection, RecordKey(index).text, "", value, kPathSize - 1);
    if (value[0] == '\0') break;
    g_slotsUsed = index + 1;
    // A hand-mangled entry is skipped; the rest are still written. The
    // records after it stand one slot off, so the next save moves them up.
    if (Parse(value, &g_records[g_count])) ++g_count;
    if (g_saved == index && g_count == index + 1) g_saved = g_count;
  }
  // Text after the first empty slot (left by an older version, which
  // emptied "Record0" alone) never waits, but the next Clear empties it too.
  for (int next = index + 1; next <= kMostWaiting; ++next) {
    SettingsFile::ReadText(kSection, RecordKey(next).text, "", value, kPathSize - 1);
    if (value[0] == '\0') break;
    g_slotsUsed = next + 1;
  }
}

int Count() { return g_count; }

const Record& At(int index) { return g_records[index]; }

bool Add(const Record& record) {
  if (g_count == kMostWaiting) return false;
  g_records[g_count++] = record;
  Save();
  return true;
}

void Clear() {
  // From the last slot back to "Record0", so a kill part-way leaves the
  // oldest records readable: they are in the log already, and ActivityLog
  // finds them at its end and does not write them twice. A slot the file
  // refuses stops the walk; the next Clear goes on from there.
  while (g_slotsUsed > 0 && WriteSlot(g_slotsUsed - 1, "")) --g_slotsUsed;
  g_count = 0;
  g_saved = 0;
}

}  // namespace PendingRecords
