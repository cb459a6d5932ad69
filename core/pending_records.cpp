#include "pending_records.h"


#include "settings_file.h"
#include "text.h"

namespace PendingRecords {
namespace {

constexpr const char* kSection = "Pending";

Record g_records[kMostWaiting];
int g_count = 0;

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

void WriteSlot(int index, const char* value) {
  SettingsFile::WriteText(kSection, RecordKey(index).text, value);
}

}  // namespace

void Load() {
  g_count = 0;
  for (int index = 0; g_count < kMostWaiting; ++index) {
    char value[kPathSize];
    SettingsFile::ReadText(kSection, RecordKey(index).text, "", value, kPathSize - 1);
    if (value[0] == '\0') break;
    // A hand-mangled entry is skipped; the rest are still written.
    if (Parse(value, &g_records[g_count])) ++g_count;
  }
}

int Count() { return g_count; }

const Record& At(int index) { return g_records[index]; }

bool Add(const Record& record) {
  if (g_count == kMostWaiting) return false;
  int index = g_count;
  g_records[g_count++] = record;
  char value[kPathSize];
  Compose(record, value);
  // The slot after it ends the list first, so an older record left there by
  // an earlier outage cannot come back.
  WriteSlot(index + 1, "");
  WriteSlot(index, value);
  return true;
}

void Clear() {
  // One write ends the list; a kill before it only means a record is
  // written twice, never lost.
  if (g_count > 0) WriteSlot(0, "");
  g_count = 0;
}

}  // namespace PendingRecords
