/*
 * Turns local calendar moments and answers into the bytes of a log record, and turns a line of the
 * log back into its parts. Composing checks the fields' ranges, then writes through a moving
 * pointer into the caller's fixed buffer: stamp, TAB, text, line end. Parsing goes the other way:
 * stamp and TAB first, then whether the field is a marker, then the 1 April unwrapping, and last
 * the limits on an answer. Both ways share the same range check, name tables and wrapping texts,
 * so a change to one of these changes writer and reader together. Nothing is kept between calls
 * here.
 */
#include "log_record.h"

#include <cstring>
#include <ctime>

#include "civil_time.h"
#include "local_time.h"
#include "text.h"

namespace LogRecord {
namespace {

constexpr const auto& kDays = CivilTime::kWeekdayAbbreviations;
constexpr const auto& kMonths = CivilTime::kMonthAbbreviations;
constexpr char kAprilOpen[] = "Having great fun (";
constexpr char kAprilClose[] = ")";
constexpr int kAprilOpenLength = sizeof kAprilOpen - 1;
constexpr int kAprilCloseLength = sizeof kAprilClose - 1;
constexpr int kLongestAnswer = kAnswerSize - 1;
// kRecordSize is built in the header from bare numbers for the wrapping; this ties them to the
// real texts. With an 18-byte opening the sum is 24 + 1 + 18 + 79 + 1 + 2 + 1 = 126, so a longer
// wrapping text stops the build instead of overrunning the record buffer.
static_assert(kRecordSize == kStampLength + 1 + kAprilOpenLength + kLongestAnswer +
                                 kAprilCloseLength + 2 + 1,
              "the record buffer fits the longest answer record");

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// The order matters: the month is checked before DaysInMonth is asked about it, so a month of 0 or
// 13 never gets there.
bool FieldsInRange(const LocalFields& f) {
  return InRange(f.year, 0, 9999) && InRange(f.month, 1, 12) &&
         InRange(f.day, 1, CivilTime::DaysInMonth(f.year, f.month)) && InRange(f.hour, 0, 23) &&
         InRange(f.minute, 0, 59) && InRange(f.second, 0, 60) && InRange(f.weekday, 0, 6);
}

bool AprilFirst(const LocalFields& f) { return f.month == 4 && f.day == 1; }

// Only the last two decimal digits are written, so larger values must be split first, as PutStamp
// does with the year: 1999 goes out as 19 and then 99.
char* PutTwoDigits(char* out, int value) {
  out[0] = static_cast<char>('0' + value / 10 % 10);
  out[1] = static_cast<char>('0' + value % 10);
  return out + 2;
}

char* PutBytes(char* out, const char* bytes, int length) {
  for (int i = 0; i < length; ++i) *out++ = bytes[i];
  return out;
}

// Writes the 24 characters of the stamp; the fields are in range.
char* PutStamp(const LocalFields& f, char* p) {
  // The names lie end to end, three letters each, so weekday 5 starts at offset 15. The month
  // counts from 1 and is lowered first: March starts at offset 6.
  p = PutBytes(p, kDays + f.weekday * 3, 3);
  *p++ = ' ';
  p = PutBytes(p, kMonths + (f.month - 1) * 3, 3);
  *p++ = ' ';
  p = PutTwoDigits(p, f.day);
  *p++ = ' ';
  p = PutTwoDigits(p, f.hour);
  *p++ = ':';
  p = PutTwoDigits(p, f.minute);
  *p++ = ':';
  p = PutTwoDigits(p, f.second);
  *p++ = ' ';
  p = PutTwoDigits(p, f.year / 100);
  return PutTwoDigits(p, f.year % 100);
}

// Reads `count` decimal digits; false on anything else (a blank included).
bool ReadDigits(const char* text, int count, int* value) {
  int v = 0;
  for (int i = 0; i < count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  *value = v;
  return true;
}

// The index of a three-letter name in `names`, or -1. Compared as one
// number each: the reader goes through millions of stamps.
int FindName(const char* names, int count, const char* text) {
  auto pack = [](const char* t) {
    return static_cast<unsigned>(static_cast<unsigned char>(t[0])) |
           static_cast<unsigned>(static_cast<unsigned char>(t[1])) << 8 |
           static_cast<unsigned>(static_cast<unsigned char>(t[2])) << 16;
  };
  unsigned key = pack(text);
  for (int i = 0; i < count; ++i) {
    if (pack(names + i * 3) == key) return i;
  }
  return -1;
}

// Also serves as an exact comparison where the caller passes equal lengths, as MarkerOf does and
// as the check of the closing bracket does.
bool StartsWith(const char* text, int length, const char* prefix, int prefixLength) {
  if (length < prefixLength) return false;
  for (int i = 0; i < prefixLength; ++i) {
    if (text[i] != prefix[i]) return false;
  }
  return true;
}

// The marker a field holds exactly, or Answer. Nearly every field is an
// answer, told at its first byte.
Kind MarkerOf(const char* field, int length) {
  // The bounds are the shortest and longest marker texts, 6 and 8 bytes. A new marker outside
  // them, or one not starting with '-', would be read as an answer unless this test changes too.
  if (length < kQuitTextLength || length > static_cast<int>(sizeof kPausedText - 1) || field[0] != '-') {
    return Kind::Answer;
  }
  static const Kind kMarkers[] = {Kind::QuitMarker, Kind::AwayMarker, Kind::PausedMarker, Kind::BackMarker};
  for (Kind marker : kMarkers) {
    const char* text = MarkerText(marker);
    if (static_cast<int>(std::strlen(text)) == length && StartsWith(field, length, text, length)) return marker;
  }
  return Kind::Answer;
}

}  // namespace

void InitTimeZone() { LocalTime::ReadZoneRules(); }

// The runtime counts years from 1900 and months from 0, so both are shifted to what the stamp
// shows. `fields` is left untouched on failure.
bool ToLocalFields(Timestamp moment, LocalFields* fields) {
  // Before 1970 there is no local time to show.
  if (moment < 0) return false;
  std::tm local{};
  if (!LocalTime::Convert(moment, &local)) return false;
  // The stamp has room for four digits of year.
  if (local.tm_year + 1900 > 9999) return false;
  *fields = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
             local.tm_min,         local.tm_sec,     local.tm_wday};
  return true;
}

// PutStamp returns the place just past its 24 characters, which is where the terminating zero
// goes.
bool FormatStamp(const LocalFields& fields, char (&stamp)[kStampLength + 1]) {
  if (!FieldsInRange(fields)) return false;
  *PutStamp(fields, stamp) = '\0';
  return true;
}

bool ParseStamp(const char* text, int length, LocalFields* fields) {
  // "Fri Mar 05 09:05:07 1999"
  //  0   4   8  11 14 17 20
  if (length != kStampLength) return false;
  // The length test above keeps every fixed offset used from here on inside the text.
  if (text[3] != ' ' || text[7] != ' ' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':' || text[19] != ' ') {
    return false;
  }
  LocalFields f{};
  f.weekday = FindName(kDays, 7, text);
  // FindName's -1 for an unknown name becomes month 0 here, which the next test refuses.
  f.month = FindName(kMonths, 12, text + 4) + 1;
  if (f.weekday < 0 || f.month < 1) return false;
  if (!ReadDigits(text + 8, 2, &f.day) || !ReadDigits(text + 11, 2, &f.hour) ||
      !ReadDigits(text + 14, 2, &f.minute) || !ReadDigits(text + 17, 2, &f.second) ||
      !ReadDigits(text + 20, 4, &f.year)) {
    return false;
  }
  // Digits alone don't make a date: "Feb 30" or an hour of 24 gets this far and is refused here.
  // `fields` is written only after this, so a failed parse leaves it as it was.
  if (!FieldsInRange(f)) return false;
  *fields = f;
  return true;
}

bool WeekdayAgrees(const LocalFields& fields) {
  return CivilTime::WeekdayOfDays(CivilTime::DaysFromDate(fields.year, fields.month, fields.day)) == fields.weekday;
}

// The answer "work" gives 24 + 1 + 4 + 2 = 31 bytes, and 50 on 1 April with the 19 bytes of
// wrapping. The cut applies to the answer alone, before the closing bracket is added, so a long
// answer still ends in the form ParseLineView unwraps.
int ComposeAnswer(const LocalFields& when, const char* answer, char (&record)[kRecordSize]) {
  if (!FieldsInRange(when)) return 0;
  char* p = PutStamp(when, record);
  *p++ = '\t';
  bool wrapped = AprilFirst(when);
  if (wrapped) p = PutBytes(p, kAprilOpen, kAprilOpenLength);
  p += CopyText(p, kAnswerSize, answer);
  if (wrapped) p = PutBytes(p, kAprilClose, kAprilCloseLength);
  p = PutBytes(p, "\r\n", 2);
  *p = '\0';
  return static_cast<int>(p - record);
}

int ComposeQuitMarker(const LocalFields& when, char (&record)[kRecordSize]) {
  return ComposeMarker(Marker::Quit, when, record);
}

int ComposeMarker(Marker marker, const LocalFields& when, char (&record)[kRecordSize]) {
  if (!FieldsInRange(when)) return 0;
  const char* text = MarkerText(marker == Marker::Away     ? Kind::AwayMarker
                                : marker == Marker::Paused ? Kind::PausedMarker
                                : marker == Marker::Back   ? Kind::BackMarker
                                                           : Kind::QuitMarker);
  char* p = PutStamp(when, record);
  *p++ = '\t';
  p = PutBytes(p, text, static_cast<int>(std::strlen(text)));
  // The second CR LF is the empty line by which a reader tells the marker from the same text typed
  // as an answer. Markers are not wrapped on 1 April.
  p = PutBytes(p, "\r\n\r\n", 4);
  *p = '\0';
  return static_cast<int>(p - record);
}

int ByteOrderMarkLength(const char* line, int length) {
  constexpr int kMark = sizeof kByteOrderMark - 1;
  // The length is tested first, so a line shorter than the mark is not read past its end.
  return length >= kMark && std::memcmp(line, kByteOrderMark, kMark) == 0 ? kMark : 0;
}

bool IsEndOfFileMarkOnly(const char* rest, long size) { return size == 1 && rest[0] == kEndOfFileMark; }

Kind ParseLineView(const char* line, int length, LineView* parsed) {
  *parsed = LineView{Kind::NotARecord, LocalFields{}, "", 0};
  if (length == 0) {
    parsed->kind = Kind::EmptyLine;
    return parsed->kind;
  }
  LocalFields when{};
  // A stamp alone is no record, as the TAB must follow it; a stamp and TAB with nothing after, 25
  // bytes, is an Answer of length 0.
  if (length <= kStampLength || line[kStampLength] != '\t' ||
      !ParseStamp(line, kStampLength, &when)) {
    return parsed->kind;
  }
  const char* field = line + kStampLength + 1;
  int fieldLength = length - kStampLength - 1;
  // Looked for before the unwrapping: on 1 April "Having great fun (-quit-)" is therefore the
  // answer "-quit-", while a bare "-quit-" is still the marker.
  Kind marker = MarkerOf(field, fieldLength);
  if (marker != Kind::Answer) {
    parsed->kind = marker;
    parsed->when = when;
    return parsed->kind;
  }
  // Only the writer's own wrapping is taken off: the same text on another
  // day is what the user typed.
  if (AprilFirst(when) &&
      StartsWith(field, fieldLength, kAprilOpen, kAprilOpenLength) &&
      fieldLength >= kAprilOpenLength + kAprilCloseLength &&
      StartsWith(field + fieldLength - kAprilCloseLength, kAprilCloseLength, kAprilClose,
                 kAprilCloseLength) &&
      fieldLength - kAprilOpenLength - kAprilCloseLength <= kLongestAnswer) {
    // Just one layer comes off, from the outside: "Having great fun (tea)" is 22 bytes and leaves
    // 22 - 19 = 3. If the inside is over 79 bytes the field stays whole and the length test below
    // refuses it.
    field += kAprilOpenLength;
    fieldLength -= kAprilOpenLength + kAprilCloseLength;
  }
  // Longer answers are cut before they are written, and a zero byte would
  // end the text early: such a line was not written by this program, and
  // handing back part of it would lose text without a word.
  if (fieldLength > kLongestAnswer) return parsed->kind;
  if (std::memchr(field, '\0', static_cast<std::size_t>(fieldLength)) != nullptr) return parsed->kind;
  parsed->kind = Kind::Answer;
  parsed->when = when;
  parsed->answer = field;
  parsed->answerLength = fieldLength;
  return parsed->kind;
}

Kind ParseLine(const char* line, int length, Line* parsed) {
  *parsed = Line{};
  LineView view;
  parsed->kind = ParseLineView(line, length, &view);
  parsed->when = view.when;
  // ParseLineView lets no answer over 79 bytes through, so the copy and its terminating zero fit
  // the array.
  for (int i = 0; i < view.answerLength; ++i) parsed->answer[i] = view.answer[i];
  parsed->answer[view.answerLength] = '\0';
  return parsed->kind;
}

}  // namespace LogRecord
