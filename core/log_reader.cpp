/*
 * Reads a log in blocks, cuts it into lines, parses them and hands the records on to a sink.
 * LineReader carries an unfinished line over to the next block, LineParser fills a ParsedLine, and
 * LogScan settles times and spellings and reports oddities. LogScan needs its lines in file order:
 * each record is checked against the one before, and a marker is held until the following line
 * shows whether it really was one. Finish has to come after the last Take, to release a marker
 * still held.
 */
#include "log_reader.h"

#include <cstring>
#include <memory>

#include "answer_bytes.h"
#include "civil_time.h"

namespace {

// The start of a line or answer for its problem's text.
void Quoted(const char* text, int length, Problems::Shown* shown) {
  shown->bytes.assign(text, static_cast<std::size_t>(length < Problems::kQuotedBytes ? length : Problems::kQuotedBytes));
  // The full length is kept beside the cut bytes, so the message can tell that it must add "...".
  shown->length = length;
}

void WholeLine(const char* text, int length, Problems::Shown* shown) {
  shown->text.assign(text, static_cast<std::size_t>(length));
}

}  // namespace

// What Step carries over is shorter than kLongestLine, so a full block always fits behind it.
LineReader::LineReader(std::FILE* file, LineSink& sink, std::size_t block)
    : file_(file), sink_(sink), block_(block), buffer_(new char[block + kLongestLine]) {}

void LineReader::Hand(const char* line, int length) {
  ++outcome_.lines;
  // An editor's byte-order mark is no part of the first record.
  if (outcome_.lines == 1) {
    int mark = LogRecord::ByteOrderMarkLength(line, length);
    line += mark;
    length -= mark;
  }
  sink_.OnLine(line, length, outcome_.lines);
}

bool LineReader::Step() {
  if (done_) return false;
  std::size_t got = std::fread(buffer_.get() + carried_, 1, block_, file_);
  if (got == 0) {
    if (std::ferror(file_)) outcome_.readError = true;
    // Bytes left without a line end are not handed to the sink as a line; they only count as torn,
    // unless they are just an end-of-file mark.
    if (carried_ > 0 && !LogRecord::IsEndOfFileMarkOnly(buffer_.get(), static_cast<long>(carried_))) {
      outcome_.tornBytes = static_cast<std::int64_t>(carried_);
    }
    done_ = true;
    return false;
  }
  char* begin = buffer_.get();
  char* end = begin + carried_ + got;
  char* line = begin;
  for (;;) {
    char* newline = static_cast<char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
    if (newline == nullptr) break;
    // This newline ends a line whose start was handed over earlier, so it only ends the skipping.
    if (skipping_) {
      skipping_ = false;
    } else {
      char* stop = newline;
      // Takes off one '\r', that of a CRLF ending; one further inside stays and can show up as
      // returnInAnswer.
      if (stop > line && stop[-1] == '\r') --stop;
      Hand(line, static_cast<int>(stop - line));
    }
    line = newline + 1;
  }
  carried_ = static_cast<std::size_t>(end - line);
  if (skipping_) {
    carried_ = 0;
  } else if (carried_ >= static_cast<std::size_t>(kLongestLine)) {
    // Hand over its start now and drop the rest up to its line end.
    Hand(line, kLongestLine);
    skipping_ = true;
    carried_ = 0;
  } else {
    // The unfinished line moves to the front, where the next fread continues it; the two ranges
    // may overlap, hence memmove.
    std::memmove(buffer_.get(), line, carried_);
  }
  return true;
}

ReadOutcome ReadLines(std::FILE* file, LineSink& sink, std::size_t block) {
  LineReader reader(file, sink, block);
  while (reader.Step()) {
  }
  return reader.outcome();
}

void LineParser::Parse(const char* text, int length, ParsedLine* parsed) {
  LogRecord::LineView view;
  // Points into the caller's bytes without a copy, so it is good only as long as they are.
  parsed->text = text;
  parsed->length = length;
  parsed->kind = LogRecord::ParseLineView(text, length, &view);
  parsed->local = 0;
  parsed->instant = kNoInstant;
  parsed->answerKey = -1;
  parsed->answerOffset = 0;
  parsed->answerLength = 0;
  parsed->weekdayAgrees = true;
  parsed->returnInAnswer = false;
  // Other kinds keep the neutral values set above.
  if (parsed->kind != LogRecord::Kind::Answer && !LogRecord::IsMarker(parsed->kind)) return;
  const LogRecord::LocalFields& when = view.when;
  // The day number and weekday check are reused while the date stays the same. The weekday is
  // compared too, since the same date with another weekday needs a new verdict.
  if (when.year != year_ || when.month != month_ || when.day != day_ || when.weekday != weekday_) {
    year_ = when.year, month_ = when.month, day_ = when.day, weekday_ = when.weekday;
    days_ = CivilTime::DaysFromDate(when.year, when.month, when.day);
    weekdayAgrees_ = LogRecord::WeekdayAgrees(when);
  }
  parsed->local = days_ * CivilTime::kDay + when.hour * 3600 + when.minute * 60 + when.second;
  parsed->weekdayAgrees = weekdayAgrees_;
  if (parsed->kind == LogRecord::Kind::Answer) {
    parsed->answerOffset = static_cast<std::uint8_t>(view.answer - text);
    parsed->answerLength = static_cast<std::uint8_t>(view.answerLength);
    parsed->returnInAnswer = std::memchr(view.answer, '\r', static_cast<std::size_t>(view.answerLength)) != nullptr;
  }
}

namespace {

// Short texts compared eight bytes at a time, without a call: this runs for
// every record, on the one thread that must keep the log's order.
bool SameBytes(const char* a, const char* b, std::size_t n) {
  // Eleven bytes take one step of eight and three single ones. The memcpy lets the texts start at
  // any address.
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) return false;
  }
  for (; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

int LogScan::Spelling(const char* answer, int length) {
  // An answer equal to the last one looked up here is only counted again, without another Intern.
  if (lastSpelling_ >= 0) {
    const std::string& last = answers_.Raw(lastSpelling_);
    if (last.size() == static_cast<std::size_t>(length) && SameBytes(last.data(), answer, last.size())) {
      answers_.CountAgain(lastSpelling_);
      return lastSpelling_;
    }
  }
  lastSpelling_ = answers_.Intern(std::string_view(answer, static_cast<std::size_t>(length)));
  return lastSpelling_;
}

int LogScan::KeyedSpelling(const ParsedLine& line) {
  // A negative slot means this key has no spelling yet: its first use interns the text, later ones
  // only count it.
  int& spelling = keyed_[line.answerKey];
  if (spelling < 0) {
    spelling = answers_.Intern(std::string_view(line.text + line.answerOffset, line.answerLength));
  } else {
    answers_.CountAgain(spelling);
  }
  return spelling;
}

void LogScan::Emit(Record::Kind kind, std::int64_t local, Timestamp instant, int spelling, std::int64_t line,
                   const char* text, int length) {
  // An instant already worked out is used as it is; otherwise the local time is converted here,
  // where the previous record's instant is known.
  Timestamp at = instant != kNoInstant ? instant : clock_.ToInstant(local, last_);
  if (at > now_) {
    // Up to an hour after now it is a record VEK is appending while the
    // report reads, or one after the --now asked for: it tells nothing
    // about the time up to now, and leaving it out keeps a report for a
    // fixed now the same whatever is appended later.
    if (at > now_ + kAfterNowAllowed) {
      problems_.Add(Problems::Kind::AfterNow, line, [&](Problems::Shown& p) {
        p.seconds = at - now_;
        WholeLine(text, length, &p);
      });
    } else {
      ++records_;
    }
    // Returns before last_ changes, so a stamp after now does not make the records behind it look
    // as if they went back.
    return;
  }
  if (at < last_) {
    // Clock set back, set wrong for a while, or lines moved: the stretch
    // from the previous record to this one is empty, and this record is
    // counted from its own stamp, as are those after it.
    problems_.Add(Problems::Kind::Backwards, line, [&](Problems::Shown& p) {
      p.seconds = last_ - at;
      p.otherLine = lastLine_;
      WholeLine(text, length, &p);
    });
  }
  // Follows a step back as well, so one jump is reported once: with instants 100, 40, 50 only the
  // 40 is a problem, by 60 seconds.
  last_ = at;
  lastLine_ = line;
  ++records_;
  sink_.OnRecord({kind, at, spelling, line});
}

void LogScan::EmitPending(bool asMarker) {
  pending_.waiting = false;
  // A marker's text with no empty line after it counts as an ordinary answer of that wording.
  if (!asMarker) {
    const char* text = LogRecord::MarkerText(pending_.kind);
    Emit(Record::Kind::Answer, pending_.local, pending_.instant, Spelling(text, static_cast<int>(std::strlen(text))),
         pending_.line, pending_.text.data(), static_cast<int>(pending_.text.size()));
    return;
  }
  Record::Kind kind = pending_.kind == LogRecord::Kind::AwayMarker     ? Record::Kind::AwayMarker
                      : pending_.kind == LogRecord::Kind::PausedMarker ? Record::Kind::PausedMarker
                      : pending_.kind == LogRecord::Kind::BackMarker   ? Record::Kind::BackMarker
                                                                       : Record::Kind::QuitMarker;
  // Markers carry no answer, hence -1 for the spelling.
  Emit(kind, pending_.local, pending_.instant, -1, pending_.line, pending_.text.data(),
       static_cast<int>(pending_.text.size()));
}

void LogScan::ReportNotARecord(const ParsedLine& line, std::int64_t number) {
  problems_.Add(Problems::Kind::NotARecord, number,
                [&](Problems::Shown& p) {
                  // Both forms are needed: the message quotes the short one and examines the whole
                  // line to say why it failed.
                  Quoted(line.text, line.length, &p);
                  WholeLine(line.text, line.length, &p);
                });
}

void LogScan::ReportOddRecord(const ParsedLine& line, std::int64_t number) {
  if (!line.weekdayAgrees) {
    // The date is the record's; a weekday that does not fit it was edited.
    problems_.Add(Problems::Kind::WrongWeekday, number, [&](Problems::Shown& p) {
      // Parsed again for the date, from which the message names the weekday that fits.
      LogRecord::LineView view;
      LogRecord::ParseLineView(line.text, line.length, &view);
      p.days = CivilTime::DaysFromDate(view.when.year, view.when.month, view.when.day);
      WholeLine(line.text, line.length, &p);
    });
  }
  if (line.returnInAnswer) {
    problems_.Add(Problems::Kind::ReturnInAnswer, number,
                  [&](Problems::Shown& p) {
                    Quoted(line.text + line.answerOffset, line.answerLength, &p);
                    WholeLine(line.text, line.length, &p);
                  });
  }
}

void LogScan::Take(const ParsedLine& line, std::int64_t number) {
  // The held marker goes out before this line is handled, which keeps the records in file order.
  // Only an empty line confirms it; a line that is no record makes it an answer too.
  if (pending_.waiting) EmitPending(line.kind == LogRecord::Kind::EmptyLine);
  switch (line.kind) {
    case LogRecord::Kind::EmptyLine:
      return;
    case LogRecord::Kind::NotARecord:
      ReportNotARecord(line, number);
      return;
    case LogRecord::Kind::Answer:
    case LogRecord::Kind::QuitMarker:
    case LogRecord::Kind::AwayMarker:
    case LogRecord::Kind::PausedMarker:
    case LogRecord::Kind::BackMarker:
      break;
  }
  if (!line.weekdayAgrees || line.returnInAnswer) ReportOddRecord(line, number);
  if (line.kind != LogRecord::Kind::Answer) {
    pending_.waiting = true;
    pending_.kind = line.kind;
    pending_.local = line.local;
    pending_.instant = line.instant;
    pending_.line = number;
    // Copied, because the reader's buffer may be overwritten before the next line decides about
    // the marker.
    pending_.text.assign(line.text, static_cast<std::size_t>(line.length));
    return;
  }
  int spelling = line.answerKey >= 0 && keyed_ != nullptr ? KeyedSpelling(line)
                                                          : Spelling(line.text + line.answerOffset, line.answerLength);
  Emit(Record::Kind::Answer, line.local, line.instant, spelling, number, line.text, line.length);
}

void LogScan::Finish() {
  // The end of the log confirms a marker just as an empty line does. A second call finds nothing
  // waiting.
  if (pending_.waiting) EmitPending(true);
}
