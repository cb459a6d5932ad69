/*
 * Turns the log's lines, taken in order, into records for a sink and collects the lines that are
 * wrong. OnLine parses a line and checks its weekday; Emit works out the moment and never lets it
 * fall before the previous one. A quit marker waits in pending_ until the next line shows what it
 * was, so Finish has to follow the last line.
 */
#include "log_scan.h"

#include <cinttypes>
#include <cstring>

#include "answer_text.h"
#include "civil_time.h"

namespace {

const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Hours do not wrap at a day: 93784 seconds give 26:03:04.
std::string Clock(Timestamp seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%" PRId64 ":%02d:%02d", seconds / 3600,
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

// A line as it can be shown in a message: decoded, controls visible, cut.
std::string Quote(const char* text, int length) {
  constexpr int kShownBytes = 60;
  std::string shown = AnswerText::Visible(AnswerText::Decode(
      std::string_view(text, length < kShownBytes ? length : kShownBytes), AnswerText::Encoding::Auto));
  if (length > kShownBytes) shown += "...";
  return "\"" + shown + "\"";
}

}  // namespace

void Problems::Add(Kind kind, std::int64_t line, const std::string& detail) {
  ++counts_[static_cast<int>(kind)];
  if (static_cast<int>(shown_.size()) < kShown) {
    shown_.push_back(fileName_ + ":" + std::to_string(line) + ": " + detail);
  }
}

void Problems::Write(std::FILE* to) const {
  for (const std::string& line : shown_) std::fprintf(to, "vek-report: %s\n", line.c_str());
  std::int64_t rest = Count() - static_cast<std::int64_t>(shown_.size());
  if (rest > 0) {
    // The figures per kind include the lines already listed, so they can add up to more than
    // `rest`.
    std::fprintf(to, "vek-report: %s: %" PRId64 " more problem lines (%" PRId64
                     " not records, %" PRId64 " going back in time, %" PRId64
                     " with a wrong weekday in all)\n",
                 fileName_.c_str(), rest, CountOf(Kind::NotARecord), CountOf(Kind::Backwards),
                 CountOf(Kind::WrongWeekday));
  }
}

// The weekday is compared too because weekdayAgrees depends on it. The result refers to the one
// cached entry, which a call with another date overwrites.
const LogScan::DateCache& LogScan::Date(const LogRecord::LocalFields& when) {
  if (when.year != date_.year || when.month != date_.month || when.day != date_.day ||
      when.weekday != date_.weekday) {
    date_.year = when.year;
    date_.month = when.month;
    date_.day = when.day;
    date_.weekday = when.weekday;
    date_.days = CivilTime::DaysFromDate(when.year, when.month, when.day);
    date_.weekdayAgrees = LogRecord::WeekdayAgrees(when);
  }
  return date_;
}

// An answer equal to the one before skips the lookup but is still counted. Lengths are compared
// first, so memcmp stays inside both texts.
int LogScan::Spelling(const char* answer, int length) {
  if (lastSpelling_ >= 0 && lastRaw_.size() == static_cast<std::size_t>(length) &&
      std::memcmp(lastRaw_.data(), answer, static_cast<std::size_t>(length)) == 0) {
    answers_.CountAgain(lastSpelling_);
    return lastSpelling_;
  }
  lastRaw_.assign(answer, static_cast<std::size_t>(length));
  lastSpelling_ = answers_.Intern(lastRaw_);
  return lastSpelling_;
}

void LogScan::Emit(Record::Kind kind, const LogRecord::LocalFields& when, int spelling,
                   std::int64_t line) {
  std::int64_t local = Date(when).days * CivilTime::kDay + when.hour * 3600 + when.minute * 60 + when.second;
  // A local time in a repeated hour has two moments; `last_` lets the clock choose.
  Timestamp at = clock_.ToInstant(local, last_);
  if (at < last_) {
    // Clock set back, or lines moved: the record is kept but held at the
    // previous moment, so the stretch before it gets no negative time.
    problems_.Add(Problems::Kind::Backwards, line,
                  "time stamp is " + Clock(last_ - at) + " before that of line " +
                      std::to_string(lastLine_) + "; counted from there");
    // With last_ at 10:00:00, a stamp of 09:58:30 is reported as 0:01:30 before it and goes on as
    // 10:00:00.
    at = last_;
  }
  last_ = at;
  lastLine_ = line;
  ++records_;
  sink_.OnRecord({kind, at, spelling, line});
}

// The record keeps the marker's own stamp and line number. A marker has no spelling, hence the -1.
void LogScan::EmitPendingAs(Record::Kind kind) {
  pending_.waiting = false;
  int spelling = kind == Record::Kind::Answer ? Spelling("-quit-", 6) : -1;
  Emit(kind, pending_.when, spelling, pending_.line);
}

void LogScan::OnLine(const char* text, int length, std::int64_t number) {
  LogRecord::LineView view;
  LogRecord::Kind kind = LogRecord::ParseLineView(text, length, &view);
  // An empty line confirms the marker as a quit; any other line, even one that is no record, makes
  // it a typed answer. This comes before the switch so that the held record reaches the sink ahead
  // of this line's.
  if (pending_.waiting) {
    EmitPendingAs(kind == LogRecord::Kind::EmptyLine ? Record::Kind::QuitMarker : Record::Kind::Answer);
  }
  switch (kind) {
    case LogRecord::Kind::EmptyLine:
      return;
    case LogRecord::Kind::NotARecord:
      problems_.Add(Problems::Kind::NotARecord, number, "not a record: " + Quote(text, length));
      return;
    case LogRecord::Kind::Answer:
    case LogRecord::Kind::QuitMarker:
      break;
  }
  if (!Date(view.when).weekdayAgrees) {
    // The date is the record's; a weekday that does not fit it was edited.
    problems_.Add(Problems::Kind::WrongWeekday, number,
                  std::string("the weekday does not fit the date, a ") +
                      kDayNames[CivilTime::WeekdayOfDays(
                          CivilTime::DaysFromDate(view.when.year, view.when.month, view.when.day))] +
                      "; the date is used");
  }
  if (kind == LogRecord::Kind::QuitMarker) {
    pending_ = {true, view.when, number};
    return;
  }
  Emit(Record::Kind::Answer, view.when, Spelling(view.answer, view.answerLength), number);
}

// No line follows to contradict a marker at the end, so it counts as a quit.
void LogScan::Finish() {
  if (pending_.waiting) EmitPendingAs(Record::Kind::QuitMarker);
}
