// Reading the log back: bytes to lines, lines to records, with a word for
// every line that is not what VEK writes. The vek-report tool reads through
// it, and so can anything else in the same process (a summary beside the
// scheduler): every reader holds its own state, nothing is global, and the
// zone comes in as a StampClock.
//
// Bytes to lines (ReadLines): large blocks, without holding more than one:
// memory stays the same whatever the log's size. Lines end in LF or CR LF
// (the line end is not handed over). A last line without its line end is
// what a reader sees while VEK is appending, or after a crash mid-write: it
// is not handed over, only its size reported. A lone end-of-file mark
// (Ctrl-Z) at the very end, as old editors leave it, is no torn line
// either. A UTF-8 byte-order mark before the first line (an editor's) is
// dropped. Both marks are the format's (log_record.h).
//
// Lines to records (LogScan): each line parsed by the log's own format
// module (log_record.h), its stamp turned into a real moment by the
// caller's clock, its answer into a spelling of the answer table. A marker
// (quit, away, paused, back) is told from an answer typed as "-quit-",
// "-away-", "-paused-" or "-back-" by the empty line after it; one that is the log's last line
// counts as a marker. What is not a record, goes back in time or lies well
// after now is reported (Problems); nothing is lost without a word.
//
// Who calls what: make a LogScan over a clock, an answer table, a Problems
// and a RecordSink (all the caller's, outliving the scan); hand it the
// lines (ReadLines, or ParsedLines in the log's order through Take); then
// call Finish once. Records reach the sink in the log's order, from the
// calling thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "answer_table.h"
#include "log_record.h"
#include "stamp_clock.h"

class LineSink {
 public:
  virtual ~LineSink() = default;
  // `number` counts from 1. A line longer than kLongestLine is cut there
  // (no record is nearly that long, so it is not one either way).
  virtual void OnLine(const char* text, int length, std::int64_t number) = 0;
};

struct ReadOutcome {
  std::int64_t lines = 0;      // whole lines handed over
  std::int64_t tornBytes = 0;  // size of a last line without its line end
  bool readError = false;      // the file could not be read to its end
};

constexpr int kLongestLine = 4096;
constexpr std::size_t kReadBlock = 1 << 20;

// `block`: bytes per read (tests and the fuzzer make it small, so lines
// cross the blocks' bounds everywhere).
ReadOutcome ReadLines(std::FILE* file, LineSink& sink, std::size_t block = kReadBlock);

// The same a block at a time, for a reader of several logs side by side:
// each Step reads one block and hands over the whole lines in it.
class LineReader {
 public:
  LineReader(std::FILE* file, LineSink& sink, std::size_t block = kReadBlock);
  // False once the file is read to its end (or could not be read further);
  // outcome() is then complete.
  bool Step();
  const ReadOutcome& outcome() const { return outcome_; }

 private:
  void Hand(const char* line, int length);

  std::FILE* file_;
  LineSink& sink_;
  std::size_t block_;
  // One block plus room for the unfinished line carried over from the last.
  std::unique_ptr<char[]> buffer_;
  std::size_t carried_ = 0;  // bytes of an unfinished line at the buffer's start
  bool skipping_ = false;    // inside an overlong line already handed over
  bool done_ = false;
  ReadOutcome outcome_;
};

struct Record {
  // A marker's time runs to the next record: VEK not running, its user
  // away, or a pause (by the user, or outside the working time). A back
  // marker ends the away time before it (attribution.h says what follows).
  enum class Kind { Answer, QuitMarker, AwayMarker, PausedMarker, BackMarker } kind;
  Timestamp at;  // its own stamp; before the previous record's where the log goes back
  int spelling;  // Answer: index in the answer table
  std::int64_t line;
};

class RecordSink {
 public:
  virtual ~RecordSink() = default;
  virtual void OnRecord(const Record& record) = 0;
};

// What was wrong with the log, for the user: the first few in full with file
// name and line number (all of them after ShowEvery), then counts. Of those shown in full only what their
// text is made of is kept; the texts are made when written
// (log_problems.cpp), so a reader that only counts (VEK's own) carries no
// message code.
class Problems {
 public:
  enum class Kind { NotARecord, Backwards, WrongWeekday, AfterNow, ReturnInAnswer };
  static constexpr int kKinds = 5;
  static constexpr int kShown = 5;
  static constexpr int kQuotedBytes = 60;  // of a line or answer shown

  struct Shown {
    Kind kind = Kind::NotARecord;
    std::int64_t line = 0;
    Timestamp seconds = 0;       // AfterNow: after now; Backwards: before otherLine's stamp
    std::int64_t otherLine = 0;  // Backwards: the record it goes back from
    std::int64_t days = 0;       // WrongWeekday: the record's date
    std::string bytes;           // NotARecord: the line; ReturnInAnswer: the answer; cut to kQuotedBytes
    int length = 0;              // of the line or answer before the cut
    std::string text;            // the whole line as read, every kind
  };

  explicit Problems(std::string fileName) : fileName_(std::move(fileName)) {}
  // `fill(Shown&)` adds what the text is made of; it is called only for a
  // problem shown in full, as a log may have millions of them.
  template <typename Fill>
  void Add(Kind kind, std::int64_t line, Fill fill) {
    ++counts_[static_cast<int>(kind)];
    if (shown_.size() < limit_) {
      Shown shown;
      shown.kind = kind;
      shown.line = line;
      fill(shown);
      shown_.push_back(std::move(shown));
    }
  }
  std::int64_t Count() const {
    std::int64_t all = 0;
    for (std::int64_t n : counts_) all += n;
    return all;
  }
  std::int64_t CountOf(Kind kind) const { return counts_[static_cast<int>(kind)]; }
  // Every problem line in full, not only the first kShown: memory then
  // grows with them, as the user asked for them all.
  void ShowEvery() { limit_ = SIZE_MAX; }
  const std::vector<Shown>& shown() const { return shown_; }
  // What is wrong with the line: "not a record: ...", "time stamp is ...".
  static std::string Reason(const Shown& shown);
  // "file:line: detail", one per problem shown in full.
  std::vector<std::string> ShownLines() const;
  // "vek-report: " lines, one per shown problem, then one with the rest.
  void Write(std::FILE* to) const;
  const std::string& fileName() const { return fileName_; }

 private:
  std::string fileName_;
  std::int64_t counts_[kKinds] = {};
  std::size_t limit_ = kShown;
  std::vector<Shown> shown_;
};

// A line parsed as far as it can be without the lines before it: the
// record's kind, its stamp as local seconds, where its answer is. Made by a
// LineParser on any thread; LogScan::Take does the rest, in order.
constexpr Timestamp kNoInstant = INT64_MIN;

struct ParsedLine {
  const char* text;     // the line, in the caller's buffer
  std::int64_t local;   // Answer and the markers: the stamp's local seconds
  // The stamp's real moment where the parser found it the only reading of
  // the local time (not in a repeated hour); else kNoInstant, and the
  // scan reads it by the record before (LineParser's own never finds it).
  Timestamp instant;
  std::int32_t length;
  // Answer: the answer's key in the table of distinct answers its parser
  // keeps (the parallel pass's); -1 where there is none (LineParser's own).
  std::int32_t answerKey;
  LogRecord::Kind kind;
  std::uint8_t answerOffset;  // Answer: the answer's place in the line
  std::uint8_t answerLength;
  bool weekdayAgrees;
  bool returnInAnswer;  // a CR, which VEK never writes there (an editor may)
};

class LineParser {
 public:
  void Parse(const char* text, int length, ParsedLine* parsed);

 private:
  // Nearly every record has the date of the one before: its day number and
  // weekday check are kept.
  int year_ = -1, month_ = 0, day_ = 0, weekday_ = -1;
  std::int64_t days_ = 0;
  bool weekdayAgrees_ = true;
};

class LogScan : public LineSink {
 public:
  LogScan(StampClock& clock, AnswerTable& answers, Problems& problems, RecordSink& sink)
      : clock_(clock), answers_(answers), problems_(problems), sink_(sink) {}

  void OnLine(const char* text, int length, std::int64_t number) override {
    ParsedLine parsed;
    parser_.Parse(text, length, &parsed);
    Take(parsed, number);
  }
  // Lines parsed elsewhere, handed over in the log's order.
  void Take(const ParsedLine& line, std::int64_t number);
  // For the lines handed over next: the spelling of each answerKey, -1
  // where it is not looked up yet (the scan fills it in). So the table is
  // asked once per distinct answer of a run of lines, not once per record.
  void UseKeyedSpellings(int* spellings) { keyed_ = spellings; }
  // After the last line: hands over a marker still waiting for its empty
  // line.
  void Finish();
  // Records stamped after `now` are left out: nothing is counted past now.
  // Those well after it (a clock set wrong, a typing error in a hand-edited
  // line) with a notice; those up to kAfterNowAllowed after it without one,
  // as VEK may append one while the report reads.
  void LeaveOutAfter(Timestamp now) { now_ = now; }
  static constexpr Timestamp kAfterNowAllowed = 3600;

  // Records read, those left out a little after now included.
  std::int64_t records() const { return records_; }

 private:
  // A marker is known by the empty line after it; its text typed as an
  // answer has none. So it waits for the next line.
  struct Pending {
    bool waiting = false;
    LogRecord::Kind kind = LogRecord::Kind::QuitMarker;
    std::int64_t local;
    Timestamp instant;
    std::int64_t line;
    std::string text;  // the marker's line, for a notice about its stamp
  };

  // `text`: the record's line, kept only by a notice about its stamp.
  void Emit(Record::Kind kind, std::int64_t local, Timestamp instant, int spelling, std::int64_t line, const char* text,
            int length);
  // The notices of a line; rare, so out of the way of every line's path.
  void ReportNotARecord(const ParsedLine& line, std::int64_t number);
  void ReportOddRecord(const ParsedLine& line, std::int64_t number);
  void EmitPending(bool asMarker);

  StampClock& clock_;
  AnswerTable& answers_;
  Problems& problems_;
  RecordSink& sink_;
  // Consecutive records mostly hold the same answer: its spelling is kept.
  int lastSpelling_ = -1;
  int* keyed_ = nullptr;
  int Spelling(const char* answer, int length);
  int KeyedSpelling(const ParsedLine& line);

  LineParser parser_;
  Pending pending_;
  Timestamp last_ = INT64_MIN;
  Timestamp now_ = INT64_MAX;
  std::int64_t lastLine_ = 0;
  std::int64_t records_ = 0;
};
