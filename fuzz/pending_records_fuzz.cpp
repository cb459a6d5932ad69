// The records that wait for the log, on the real settings module over a text
// in memory. Records of every kind (answers, quit, away and pause markers)
// added while the file refuses writes at times come back from a fresh load,
// once the file takes writes again, exactly as they were added and in
// order; and a hand-made [Pending] section loads without harm, never more
// than the list holds, and every record it gives survives a save and load.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_text.h"
#include "memory_profile.h"
#include "pending_records.h"
#include "settings_file.h"
#include "text.h"

namespace {

using Record = PendingRecords::Record;

bool Same(const Record& a, const Record& b) {
  if (a.marker != b.marker || a.moment != b.moment) return false;
  if (a.marker) return a.markerKind == b.markerKind;
  return std::strcmp(a.answer, b.answer) == 0;
}

std::vector<Record> Loaded(const SettingsFile& settings) {
  PendingRecords pending(settings);
  pending.Load();
  std::vector<Record> records;
  for (int i = 0; i < pending.Count(); ++i) records.push_back(pending.At(i));
  return records;
}

// An answer as the scheduler hands it over: line breaks flattened, blanks
// at the ends kept.
Record Fuzzed(FuzzedDataProvider& data) {
  Record record{};
  int kind = data.ConsumeIntegralInRange<int>(0, 4);  // an answer, or a marker of LogRecord::Marker
  record.marker = kind > 0;
  if (record.marker) record.markerKind = static_cast<LogRecord::Marker>(kind - 1);
  record.moment = data.ConsumeIntegral<Timestamp>();
  if (!record.marker) {
    std::string answer = data.ConsumeRandomLengthString(kAnswerSize - 1);
    for (char& c : answer) {
      if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    }
    CopyText(record.answer, kAnswerSize, answer.c_str());
  }
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  const SettingsFile settings("memory.ini");
  memory_profile::WritesFail() = false;
  if (data.ConsumeBool()) {
    // Hand-made: whatever it holds loads, and goes out and back unchanged.
    memory_profile::Text() = "[Pending]\r\n" + data.ConsumeRandomLengthString(3000);
    std::vector<Record> loaded = Loaded(settings);
    if (loaded.size() > static_cast<size_t>(PendingRecords::kMostWaiting)) __builtin_trap();
    memory_profile::Text() = "";
    PendingRecords again(settings);
    for (const Record& record : loaded) again.Add(record);
    std::vector<Record> reloaded = Loaded(settings);
    if (reloaded.size() != loaded.size()) __builtin_trap();
    for (size_t i = 0; i < loaded.size(); ++i) {
      if (!Same(loaded[i], reloaded[i])) __builtin_trap();
    }
    return 0;
  }
  memory_profile::Text() = "";
  PendingRecords pending(settings);
  std::vector<Record> added;
  while (data.remaining_bytes() > 0 && added.size() < 40) {
    memory_profile::WritesFail() = data.ConsumeIntegralInRange<int>(0, 3) == 0;
    Record record = Fuzzed(data);
    if (!pending.Add(record)) __builtin_trap();
    added.push_back(record);
  }
  // The file takes writes again: one more record puts the whole list in.
  memory_profile::WritesFail() = false;
  Record last{};
  last.marker = true;
  last.markerKind = LogRecord::Marker::Paused;
  pending.Add(last);
  added.push_back(last);
  std::vector<Record> reloaded = Loaded(settings);
  if (reloaded.size() != added.size()) __builtin_trap();
  for (size_t i = 0; i < added.size(); ++i) {
    if (!Same(added[i], reloaded[i])) __builtin_trap();
  }
  return 0;
}
