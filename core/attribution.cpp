#include "attribution.h"

namespace {

Stretch::Kind MarkerStretch(Record::Kind marker) {
  switch (marker) {
    case Record::Kind::AwayMarker: return Stretch::Kind::Away;
    case Record::Kind::PausedMarker: return Stretch::Kind::Paused;
    case Record::Kind::QuitMarker:
    case Record::Kind::BackMarker:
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
  if (any_) Cover(record);
  any_ = true;  // nothing is known before the first record
  previous_ = record;
  // Away and back leave the answer current; quit and pause end it.
  if (record.kind == Record::Kind::Answer) {
    current_ = record.spelling;
  } else if (record.kind == Record::Kind::QuitMarker || record.kind == Record::Kind::PausedMarker) {
    current_ = -1;
  }
}

int Attribution::Going() const {
  if (previous_.kind == Record::Kind::Answer) return previous_.spelling;
  return previous_.kind == Record::Kind::BackMarker ? current_ : -1;
}

void Attribution::Cover(const Record& record) {
  const Timestamp from = previous_.at;
  const Timestamp to = record.at;
  const Timestamp cap = rules_.interval + rules_.grace;
  const bool answerOrBack = previous_.kind == Record::Kind::Answer || previous_.kind == Record::Kind::BackMarker;
  if (!answerOrBack) {
    Put(MarkerStretch(previous_.kind), from, to, -1);
  } else if (!rules_.backward) {
    // After a back marker the answer from before the away goes on, counted
    // from the return; with none, nobody said what the time was.
    const int spelling = Going();
    Timestamp covered = spelling < 0 ? from : to - from < cap ? to : from + cap;
    Put(Stretch::Kind::Answer, from, covered, spelling);
    Put(Stretch::Kind::Unanswered, covered, to, -1);
  } else if (record.kind == Record::Kind::Answer) {
    Timestamp covered = to - from < cap ? from : to - cap;
    Put(Stretch::Kind::Unanswered, from, covered, -1);
    Put(Stretch::Kind::Answer, covered, to, record.spelling);
  } else {
    // Backwards, the time before a marker is told by no answer.
    Put(Stretch::Kind::Unanswered, from, to, -1);
  }
}

void Attribution::Finish() {
  const int spelling = any_ && !rules_.backward ? Going() : -1;
  if (spelling >= 0) Put(Stretch::Kind::Answer, previous_.at, previous_.at + rules_.interval, spelling);
  Flush();
}
