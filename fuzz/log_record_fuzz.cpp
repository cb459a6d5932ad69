// The log's record format, both ways: any line parses without harm, and what
// the writer composes (an answer or a marker: quit, away, paused) the reader
// gives back.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_text.h"
#include "log_record.h"

namespace {

using LogRecord::Kind;

bool SameFields(const LogRecord::LocalFields& a, const LogRecord::LocalFields& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
         a.minute == b.minute && a.second == b.second && a.weekday == b.weekday;
}

// Composes an answer record and parses it back (without its CR LF).
void CheckRoundTrip(const LogRecord::LocalFields& when, const std::string& answer) {
  char record[LogRecord::kRecordSize];
  int length = LogRecord::ComposeAnswer(when, answer.c_str(), record);
  if (length < 2 || record[length - 2] != '\r' || record[length - 1] != '\n') __builtin_trap();
  LogRecord::Line line;
  Kind kind = LogRecord::ParseLine(record, length - 2, &line);
  // An answer typed as the marker's text is the marker's line, byte for byte,
  // except on 1 April, when it is written wrapped.
  bool aprilFirst = when.month == 4 && when.day == 1;
  Kind expected = Kind::Answer;
  if (!aprilFirst) {
    for (Kind marker : {Kind::QuitMarker, Kind::AwayMarker, Kind::PausedMarker, Kind::BackMarker}) {
      if (answer == LogRecord::MarkerText(marker)) expected = marker;
    }
  }
  if (kind != expected || !SameFields(line.when, when)) __builtin_trap();
  if (kind == Kind::Answer && answer.compare(0, 79, line.answer) != 0) __builtin_trap();
}

// A marker's record: its line and the empty line after it.
void CheckMarker(LogRecord::Marker marker, Kind kind, const LogRecord::LocalFields& when) {
  char record[LogRecord::kRecordSize];
  int length = LogRecord::ComposeMarker(marker, when, record);
  if (length < 4 || std::memcmp(record + length - 4, "\r\n\r\n", 4) != 0) __builtin_trap();
  LogRecord::Line line;
  if (LogRecord::ParseLine(record, length - 4, &line) != kind) __builtin_trap();
  if (!SameFields(line.when, when)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A zone with summer time, so a wrong conversion shows.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  LogRecord::InitTimeZone();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  const Timestamp moment = data.ConsumeIntegral<int64_t>();
  const std::string answer = fuzz_text::Value(data, 79);
  const std::string text = data.ConsumeRemainingBytesAsString();

  // Whatever a hand-edited log holds: parsed, and an answer found in it is
  // written back to the same record.
  LogRecord::Line line;
  Kind kind = LogRecord::ParseLine(text.data(), static_cast<int>(text.size()), &line);
  if (std::strlen(line.answer) > 79) __builtin_trap();
  if (kind == Kind::Answer && std::memchr(text.data(), '\r', text.size()) == nullptr &&
      std::memchr(text.data(), '\n', text.size()) == nullptr) {
    CheckRoundTrip(line.when, line.answer);
  }

  // A moment the program logs: stamp text and fields agree both ways.
  LogRecord::LocalFields fields;
  if (LogRecord::ToLocalFields(moment, &fields)) {
    char stamp[LogRecord::kStampLength + 1];
    if (!LogRecord::FormatStamp(fields, stamp)) __builtin_trap();
    LogRecord::LocalFields parsed;
    if (!LogRecord::ParseStamp(stamp, LogRecord::kStampLength, &parsed)) __builtin_trap();
    if (!SameFields(parsed, fields) || !LogRecord::WeekdayAgrees(parsed)) __builtin_trap();
    CheckRoundTrip(fields, answer);
    CheckMarker(LogRecord::Marker::Quit, Kind::QuitMarker, fields);
    CheckMarker(LogRecord::Marker::Away, Kind::AwayMarker, fields);
    CheckMarker(LogRecord::Marker::Paused, Kind::PausedMarker, fields);
    CheckMarker(LogRecord::Marker::Back, Kind::BackMarker, fields);
  }
  return 0;
}
