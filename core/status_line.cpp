#include "status_line.h"

#include <cstdio>
#include <memory>

#include "attribution.h"
#include "civil_time.h"
#include "log_record.h"
#include "log_tail.h"
#include "text.h"
#include "time_zone.h"

namespace {

constexpr Timestamp kGrace = 300;  // as AttributionRules has it

// Local midnight before `now`, counted back on the wall clock.
Timestamp Midnight(Timestamp now) {
  LogRecord::LocalFields f{};
  if (!LogRecord::ToLocalFields(now, &f)) return now;
  return now - (f.hour * 3600 + f.minute * 60 + f.second);
}

// Sums what answers cover from `from` on.
class AnsweredSince : public StretchSink {
 public:
  explicit AnsweredSince(Timestamp from) : from_(from) {}
  void OnStretch(const Stretch& s) override {
    if (s.kind != Stretch::Kind::Answer) return;
    Timestamp start = s.start > from_ ? s.start : from_;
    if (s.end > start) total += s.end - start;
  }
  Timestamp total = 0;

 private:
  Timestamp from_;
};

// What the answer at `at` covers from `from` up to `now`: up to `next`'s
// stamp when there is a next answer, else as the last answer of a log.
Timestamp Covered(Timestamp interval, Timestamp at, const Timestamp* next, Timestamp from,
                  Timestamp now) {
  AttributionRules rules;
  rules.interval = interval;
  rules.grace = kGrace;
  rules.now = now;
  AnsweredSince sum(from);
  Attribution attribution(rules, sum);
  attribution.OnRecord(Record{Record::Kind::Answer, at, 0, 1});
  if (next != nullptr) attribution.OnRecord(Record{Record::Kind::Answer, *next, 0, 2});
  attribution.Finish();
  return sum.total;
}

// Digits of a number that is not negative, at least `width` of them.
char* PutNumber(char* p, Timestamp value, int width) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && n < 20);
  while (n < width) digits[n++] = '0';
  while (n > 0) *p++ = digits[--n];
  return p;
}

}  // namespace

void FormatHoursMinutes(Timestamp seconds, char (&text)[kHoursMinutesSize]) {
  Timestamp minutes = seconds > 0 ? seconds / 60 : 0;
  char* p = PutNumber(text, minutes / 60, 1);
  *p++ = ':';
  *PutNumber(p, minutes % 60, 2) = '\0';
}

void TodayTally::OnAnswer(const char* answer, Timestamp stamp) {
  Timestamp day = Midnight(stamp);
  // The answers before the last one end at its stamp: on a new day only
  // the last one's stretch can reach into it.
  if (!any_ || day != day_) finished_ = 0;
  if (any_ && open_) finished_ += Covered(interval_, from_, &stamp, day, stamp);
  any_ = true;
  open_ = true;
  resumable_ = true;
  last_ = stamp;
  from_ = stamp;
  day_ = day;
  CopyText(answer_, sizeof answer_, answer);
}

void TodayTally::OnQuit(Timestamp stamp) {
  OnAway(stamp);
  resumable_ = false;
}

void TodayTally::OnAway(Timestamp stamp) {
  if (!any_ || !open_) return;
  Timestamp day = Midnight(stamp);
  if (day != day_) finished_ = 0;
  finished_ += Covered(interval_, from_, &stamp, day, stamp);
  day_ = day;
  open_ = false;
}

void TodayTally::OnBack(Timestamp stamp) {
  if (!any_ || !resumable_) return;
  if (open_) OnAway(stamp);  // a back marker is a record boundary, as for the log's reader
  Timestamp day = Midnight(stamp);
  if (day != day_) finished_ = 0;
  day_ = day;
  from_ = stamp;
  open_ = true;
}

StatusLine TodayTally::At(Timestamp now) const {
  StatusLine line;
  LogRecord::LocalFields when{};
  if (!any_ || !LogRecord::ToLocalFields(last_, &when)) return line;
  line.known = true;
  CopyText(line.answer, sizeof line.answer, answer_);
  char* p = PutNumber(line.since, when.hour, 2);
  *p++ = ':';
  *PutNumber(p, when.minute, 2) = '\0';

  Timestamp today = Midnight(now);
  Timestamp total = open_ ? Covered(interval_, from_, nullptr, today, now) : 0;
  if (today == day_) total += finished_;
  FormatHoursMinutes(total, line.today);
  return line;
}

namespace {

// Hands the records to the tally, from `from` on.
class TallyFeed : public RecordSink {
 public:
  TallyFeed(TodayTally& tally, const AnswerTable& answers, Timestamp from, TextEncoding encoding)
      : tally_(tally), answers_(answers), from_(from), encoding_(encoding) {}
  void OnRecord(const Record& record) override {
    if (record.at < from_) return;
    // Every marker (quit, away, paused) ends the last answer's time; a back
    // marker after an away marker lets it go on.
    if (record.kind == Record::Kind::AwayMarker) {
      tally_.OnAway(record.at);
      return;
    }
    if (record.kind == Record::Kind::BackMarker) {
      tally_.OnBack(record.at);
      return;
    }
    if (record.kind != Record::Kind::Answer) {
      tally_.OnQuit(record.at);
      return;
    }
    const std::string& text =
        encoding_ == TextEncoding::Utf8 ? answers_.Text(record.spelling) : answers_.Raw(record.spelling);
    char answer[kAnswerSize];
    CopyText(answer, sizeof answer, text.c_str());
    tally_.OnAnswer(answer, record.at);
  }

 private:
  TodayTally& tally_;
  const AnswerTable& answers_;
  Timestamp from_;
  TextEncoding encoding_;
};

}  // namespace

void SeedFromLog(TodayTally& tally, const char* logPath, Timestamp now, TextEncoding encoding) {
  if (logPath == nullptr || logPath[0] == '\0') return;
  std::FILE* file = std::fopen(logPath, "rb");
  if (file == nullptr) return;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
  if (!LogTail::IsPlainFile(file)) return;
  std::unique_ptr<TimeZone::Zone> zone = TimeZone::MachineZone();
  TimeZone::LocalClock clock(*zone);
  // Yesterday's answers too: the last one may reach into today, and it is
  // what the tooltip shows until the first answer of the day.
  Timestamp from = Midnight(now) - CivilTime::kDay;
  std::int64_t start = LogTail::TailStart(file, from, clock);
  if (start < 0 || (!LogTail::SeekTo(file, start) && start > 0)) return;
  AnswerTable answers(AnswerText::Encoding::Auto, Grouping::Answer);
  Problems problems(logPath);
  TallyFeed feed(tally, answers, from, encoding);
  LogScan scan(clock, answers, problems, feed);
  scan.LeaveOutAfter(now);
  ReadLines(file, scan);
  scan.Finish();
}