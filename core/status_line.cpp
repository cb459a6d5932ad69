#include "status_line.h"

#include "attribution.h"
#include "log_record.h"
#include "text.h"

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
  if (any_) finished_ += Covered(interval_, last_, &stamp, day, stamp);
  any_ = true;
  last_ = stamp;
  day_ = day;
  CopyText(answer_, sizeof answer_, answer);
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
  Timestamp total = Covered(interval_, last_, nullptr, today, now);
  if (today == day_) total += finished_;
  FormatHoursMinutes(total, line.today);
  return line;
}
