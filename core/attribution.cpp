#include "attribution.h"

namespace {

Stretch::Kind MarkerStretch(Record::Kind marker) {
  switch (marker) {
    case Record::Kind::AwayMarker: return Stretch::Kind::Away;
    case Record::Kind::PausedMarker: return Stretch::Kind::Paused;
    case Record::Kind::QuitMarker:
    case Record::Kind::Answer: break;
  }
  return Stretch::Kind::NotRunning;
}

}  // namespace

void Attribution::Put(Stretch::Kind kind, Timestamp start, Timestamp end, int spelling) {
  if (end > rules_.now) end = rules_.now;
  if (end <= start) return;
  if (holding_ && !rules_.keepRecordsApart && held_.kind == kind && held_.spelling == spelling && held_.end == start) {
    held_.end = end;
    return;
  }
  Flush();
  held_ = {kind, start, end, spelling};
  holding_ = true;
}

void Attribution::Flush() {
  if (holding_) sink_.OnStretch(held_);
  holding_ = false;
}

void Attribution::OnRecord(const Record& record) {
  if (!any_) {  // nothing is known before the first record
    any_ = true;
    previous_ = record;
    return;
  }
  const Timestamp from = previous_.at;
  const Timestamp to = record.at;
  const Timestamp cap = rules_.interval + rules_.grace;
  if (previous_.kind != Record::Kind::Answer) {
    Put(MarkerStretch(previous_.kind), from, to, -1);
  } else if (!rules_.backward) {
    Timestamp covered = to - from < cap ? to : from + cap;
    Put(Stretch::Kind::Answer, from, covered, previous_.spelling);
    Put(Stretch::Kind::Unanswered, covered, to, -1);
  } else if (record.kind == Record::Kind::Answer) {
    Timestamp covered = to - from < cap ? from : to - cap;
    Put(Stretch::Kind::Unanswered, from, covered, -1);
    Put(Stretch::Kind::Answer, covered, to, record.spelling);
  } else {
    // Backwards, the time before a marker is told by no answer.
    Put(Stretch::Kind::Unanswered, from, to, -1);
  }
  previous_ = record;
}

void Attribution::Finish() {
  if (any_ && !rules_.backward && previous_.kind == Record::Kind::Answer) {
    Put(Stretch::Kind::Answer, previous_.at, previous_.at + rules_.interval, previous_.spelling);
  }
  Flush();
}
