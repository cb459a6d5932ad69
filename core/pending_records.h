// PendingRecords: log records the log could not take yet, oldest first, each
// with its own stamp. They are kept in section "Pending" of its settings file
// ("Record0", "Record1", ... up to the first empty one), so they survive a
// restart or a crash, and in this object, so they survive a settings file
// that cannot be written either: the slots the file did not take are
// written again with the next record. Its ActivityLog adds to them and
// writes them out.
#pragma once
#include "log_record.h"
#include "settings_file.h"
#include "types.h"

class PendingRecords {
 public:
  // Days of hourly answers; a log that stays out of reach longer than that
  // loses the newest (README says so).
  static constexpr int kMostWaiting = 256;

  struct Record {
    bool marker;               // a marker (the kind `markerKind` names), else an answer
    LogRecord::Marker markerKind;
    Timestamp moment;          // the answer's confirmation, or the marker's stamp
    char answer[kAnswerSize];  // answers only
  };

  // `settings` outlives this object.
  explicit PendingRecords(const SettingsFile& settings) : settings_(settings) {}

  // Reads the records an earlier run left waiting; at start-up.
  void Load();
  int Count() const { return count_; }
  const Record& At(int index) const { return records_[index]; }
  // False when kMostWaiting records wait already: this one is not kept.
  bool Add(const Record& record);
  // All of them are in the log now: every slot that held one is emptied, so
  // no answer stays behind in the file's plain text.
  void Clear();

 private:
  void Save();
  bool WriteSlot(int index, const char* value) const;

  const SettingsFile& settings_;
  Record records_[kMostWaiting];
  int count_ = 0;
  // The leading records the file holds in their own slots; the others are in
  // memory only, for a settings file that took no write.
  int saved_ = 0;
  // The slots that may hold text: of this list, or left by an older version.
  int slotsUsed_ = 0;
};
