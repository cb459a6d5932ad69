#include "pending_records.h"

#include "settings_file.h"
#include "text.h"

namespace {

using Record = PendingRecords::Record;

constexpr const char* kSection = "Pending";

// "Record0", "Record1", ...
struct RecordKey {
  char text[8 + SettingsFile::kNumberSize] = "Record";
  explicit RecordKey(int index) {
    char number[SettingsFile::kNumberSize];
    SettingsFile::FormatNumber(index, number);
    CopyText(text + 6, sizeof text - 6, number);
  }
};

// A value: its kind's letter, the moment in decimal, and for an answer a
// blank and its text; in quotes, so blanks at the answer's ends survive the
// reading. 'A' an answer, 'Q' a quit marker, as ever; the away, pause and
// back markers came later with letters of their own, so an older version
// skips them as entries it did not write and reads the rest as before.
constexpr char kAnswerLetter = 'A';
constexpr char kMarkerLetters[] = {'Q', 'W', 'P', 'B'};  // in the order of LogRecord::Marker
constexpr int kMarkerKinds = sizeof kMarkerLetters;
static_assert(static_cast<int>(LogRecord::Marker::Back) == kMarkerKinds - 1, "a letter for each marker");

char LetterOf(const Record& record) {
  return record.marker ? kMarkerLetters[static_cast<int>(record.markerKind)] : kAnswerLetter;
}

void Compose(const Record& record, char (&value)[kPathSize]) {
  char number[SettingsFile::kNumberSize];
  SettingsFile::FormatNumber(record.moment, number);
  int n = 0;
  value[n++] = '"';
  value[n++] = LetterOf(record);
  n += CopyText(value + n, kPathSize - n, number);
  if (!record.marker) {
    value[n++] = ' ';
    n += CopyText(value + n, kPathSize - n - 1, record.answer);
  }
  value[n++] = '"';
  value[n] = '\0';
}

// False for anything this program did not write.
bool Parse(const char* value, Record* record) {
  *record = Record{};
  bool known = value[0] == kAnswerLetter;
  for (int kind = 0; kind < kMarkerKinds && !known; ++kind) {
    if (value[0] != kMarkerLetters[kind]) continue;
    known = true;
    record->marker = true;
    record->markerKind = static_cast<LogRecord::Marker>(kind);
  }
  if (!known) return false;
  const char* p = value + 1;
  if (*p == '-') ++p;
  if (*p < '0' || *p > '9') return false;
  while (*p >= '0' && *p <= '9') ++p;
  record->moment = SettingsFile::ParseNumber(value + 1);
  if (record->marker) return *p == '\0';
  if (*p != ' ') return false;
  CopyText(record->answer, kAnswerSize, p + 1);
  return true;
}

}  // namespace

bool PendingRecords::WriteSlot(int index, const char* value) const {
  return settings_.WriteText(kSection, RecordKey(index).text, value);
}

// The slot after the list ends it first, so an older record left there by an
// earlier outage cannot come back; then the records the file lacks go into
// their slots, oldest first. What the file refuses is tried again next time.
void PendingRecords::Save() {
  if (!WriteSlot(count_, "")) return;
  for (; saved_ < count_; ++saved_) {
    char value[kPathSize];
    Compose(records_[saved_], value);
    if (!WriteSlot(saved_, value)) break;
  }
  if (saved_ > slotsUsed_) slotsUsed_ = saved_;
}

void PendingRecords::Load() {
  count_ = 0;
  saved_ = 0;
  slotsUsed_ = 0;
  char value[kPathSize];
  int index = 0;
  for (; count_ < kMostWaiting; ++index) {
    settings_.ReadText(kSection, RecordKey(index).text, "", value, kPathSize - 1);
    if (value[0] == '\0') break;
    slotsUsed_ = index + 1;
    // A hand-mangled entry is skipped; the rest are still written. The
    // records after it stand one slot off, so the next save moves them up.
    if (Parse(value, &records_[count_])) ++count_;
    if (saved_ == index && count_ == index + 1) saved_ = count_;
  }
  // Text after the first empty slot (left by an older version, which
  // emptied "Record0" alone) never waits, but the next Clear empties it too.
  for (int next = index + 1; next <= kMostWaiting; ++next) {
    settings_.ReadText(kSection, RecordKey(next).text, "", value, kPathSize - 1);
    if (value[0] == '\0') break;
    slotsUsed_ = next + 1;
  }
}

bool PendingRecords::Add(const Record& record) {
  if (count_ == kMostWaiting) return false;
  records_[count_++] = record;
  Save();
  return true;
}

void PendingRecords::Clear() {
  // From the last slot back to "Record0", so a kill part-way leaves the
  // oldest records readable: they are in the log already, and ActivityLog
  // finds them at its end and does not write them twice. A slot the file
  // refuses stops the walk; the next Clear goes on from there.
  while (slotsUsed_ > 0 && WriteSlot(slotsUsed_ - 1, "")) --slotsUsed_;
  count_ = 0;
  saved_ = 0;
}
