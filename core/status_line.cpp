#include "status_line.h"

#include <cinttypes>
#include <cstdio>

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

// Sums what answers cover between `from` and the rules' now.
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

}  // namespace

void TodayTally::OnAnswer(const char* answer, Timestamp stamp) {
  CopyText(answer_, sizeof answer_, answer);
  // Answers that ended before yesterday's midnight count for no today to
  // come: the list stays as short as two days of prompts.
  Timestamp keepFrom = Midnight(stamp) - 86400 - interval_ - kGrace;
  size_t kept = 0;
  while (kept < stamps_.size() && stamps_[kept] < keepFrom) ++kept;
  stamps_.erase(stamps_.begin(), stamps_.begin() + static_cast<long>(kept));
  stamps_.push_back(stamp);
}

StatusLine TodayTally::At(Timestamp now) const {
  StatusLine line;
  LogRecord::LocalFields when{};
  if (stamps_.empty() || !LogRecord::ToLocalFields(stamps_.back(), &when)) return line;
  line.known = true;
  CopyText(line.answer, sizeof line.answer, answer_);
  std::snprintf(line.since, sizeof line.since, "%02d:%02d", when.hour, when.minute);

  AttributionRules rules;
  rules.interval = interval_;
  rules.grace = kGrace;
  rules.now = now;
  AnsweredSince today(Midnight(now));
  Attribution attribution(rules, today);
  std::int64_t number = 0;
  for (Timestamp stamp : stamps_) {
    attribution.OnRecord(Record{Record::Kind::Answer, stamp, 0, ++number});
  }
  attribution.Finish();
  std::int64_t minutes = today.total / 60;
  std::snprintf(line.today, sizeof line.today, "%" PRId64 ":%02d", minutes / 60,
                static_cast<int>(minutes % 60));
  return line;
}
