// LogRecord owns the activity log's record format, both ways: ActivityLog
// composes each record here before it appends it, and whatever reads the log
// back (the report tool) parses each line here, so the two cannot drift
// apart. No file access: callers hand over moments, buffers and lines.
//
// A record is a 24-character local time stamp, a TAB and the answer, ended by
// CR LF; on the local date 1 April the answer is written wrapped as
// "Having great fun (answer)". A quit marker is the stamp, a TAB, "-quit-"
// and CR LF, followed by an empty line.
#pragma once
#include "types.h"

namespace LogRecord {

constexpr int kStampLength = 24;
// The answer field of a quit marker; an answer typed the same is told from
// it by the empty line that follows only the marker.
constexpr char kQuitText[] = "-quit-";
constexpr int kQuitTextLength = sizeof kQuitText - 1;
// The away and pause markers: like the quit marker, the stamp, a TAB, the
// text, CR LF and an empty line, so an answer typed the same is told apart
// by the empty line. An away marker's stamp is the moment the user was last
// seen (the last input, the lock, the sleep); a pause marker's the moment a
// pause began, or the working time ended while VEK ran. Each covers the
// time up to the next record, as a quit marker's not-running time does.
constexpr char kAwayText[] = "-away-";
constexpr char kPausedText[] = "-paused-";
// The return marker, in the same form: stamped when the user came back
// before the interval ran out, so VEK did not ask. It ends the away stretch
// before it; after it the answer that was current before the away goes on.
constexpr char kBackText[] = "-back-";
enum class Marker { Quit, Away, Paused, Back };
// Marks an editor may leave, which a reader passes over: an end-of-file
// mark (Ctrl-Z) as the file's last byte, which the writer also cuts off
// before it appends, and a UTF-8 byte-order mark before the first line.
constexpr char kEndOfFileMark = 0x1A;
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
// The length of a byte-order mark at the start of the log's first line
// (3), or 0. Every reader (log_reader.h, the parallel pass, the writer's
// look at the log's tail) drops the marks through these two.
int ByteOrderMarkLength(const char* line, int length);
// Whether the bytes after the last line end are the end-of-file mark alone,
// which is no torn line.
bool IsEndOfFileMarkOnly(const char* rest, long size);
// Room for the longest record: stamp, TAB, the 1 April wrapping around a
// 79-byte answer, CR LF, and a terminating zero.
constexpr int kRecordSize = kStampLength + 1 + 18 + (kAnswerSize - 1) + 1 + 2 + 1;

// A local calendar moment as the stamp shows it.
struct LocalFields {
  int year;     // 0-9999: the stamp has four digits of year
  int month;    // 1-12
  int day;      // 1 to the month's length
  int hour;     // 0-23
  int minute;   // 0-59
  int second;   // 0-60: the C runtime may report a leap second
  int weekday;  // 0 = Sunday
};

// Reads the time-zone rules; local times use them for the rest of the run.
void InitTimeZone();

// The local time of a moment, through the C runtime's time-zone rules.
// False when it has none to show: before 1970, or past the year 9999.
bool ToLocalFields(Timestamp moment, LocalFields* fields);

// "Fri Mar 05 09:05:07 1999": English names, zero-padded day, four-digit
// year. False (and nothing written) when a field is out of range.
bool FormatStamp(const LocalFields& fields, char (&stamp)[kStampLength + 1]);

// The strict inverse of FormatStamp: exactly kStampLength characters, the
// names as written (case counts), every field in range, day within its
// month. The weekday is reported as read and not held against the date: a
// hand-edited stamp may carry a wrong one, and the caller decides what that
// means (WeekdayAgrees tells).
bool ParseStamp(const char* text, int length, LocalFields* fields);

// Whether the weekday is the one the date falls on.
bool WeekdayAgrees(const LocalFields& fields);

// Compose the exact bytes ActivityLog appends; they return the length
// (terminated after it), or 0 when a field is out of range. The answer is
// cut to 79 bytes.
int ComposeAnswer(const LocalFields& when, const char* answer, char (&record)[kRecordSize]);
int ComposeQuitMarker(const LocalFields& when, char (&record)[kRecordSize]);
int ComposeMarker(Marker marker, const LocalFields& when, char (&record)[kRecordSize]);

enum class Kind {
  Answer,        // stamp, TAB, answer
  QuitMarker,    // stamp, TAB, "-quit-"
  EmptyLine,     // the line after a marker, or any other empty line
  NotARecord,    // anything else, e.g. a hand-edited line
  AwayMarker,    // stamp, TAB, "-away-"
  PausedMarker,  // stamp, TAB, "-paused-"
  BackMarker,    // stamp, TAB, "-back-"
};
// Whether the kind is one of the markers, each of which an answer typed the
// same reads as until the next line tells them apart.
inline bool IsMarker(Kind kind) {
  return kind == Kind::QuitMarker || kind == Kind::AwayMarker || kind == Kind::PausedMarker ||
         kind == Kind::BackMarker;
}
// The text a marker's kind stands for.
inline const char* MarkerText(Kind kind) {
  return kind == Kind::AwayMarker     ? kAwayText
         : kind == Kind::PausedMarker ? kPausedText
         : kind == Kind::BackMarker   ? kBackText
                                      : kQuitText;
}

struct Line {
  Kind kind;
  LocalFields when;          // Answer and the markers
  char answer[kAnswerSize];  // Answer: as typed, unwrapped; else empty
};

// Parses one line of the log, given without its line end. An answer field
// is unwrapped only on 1 April and only when it has exactly the wrapped
// form; elsewhere it stays as written. A field longer than 79 bytes, or one
// holding a zero byte, was not written by this program: NotARecord. An
// answer typed as "-quit-", "-away-", "-paused-" or "-back-" reads as that marker
// here; in the file only the marker is followed by an empty line.
Kind ParseLine(const char* line, int length, Line* parsed);

// ParseLine without the copy, for readers that go through millions of lines:
// the answer (unwrapped, not terminated) points into `line`, which must
// outlive the view; the same rules decide the kind.
struct LineView {
  Kind kind;
  LocalFields when;    // Answer and the markers
  const char* answer;  // Answer: the text as typed; else an empty text
  int answerLength;
};
Kind ParseLineView(const char* line, int length, LineView* parsed);

}  // namespace LogRecord
