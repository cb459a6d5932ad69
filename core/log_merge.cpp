#include "log_merge.h"

namespace {

// Of the times that are no answer, the one the merge takes first.
int Weight(Stretch::Kind kind) {
  switch (kind) {
    case Stretch::Kind::Answer:
    case Stretch::Kind::Unmatched: return 4;  // an answer all the same (the filter comes after the merge)
    case Stretch::Kind::Unanswered: return 3;
    case Stretch::Kind::Paused: return 2;
    case Stretch::Kind::Away: return 1;
    case Stretch::Kind::NotRunning: break;
  }
  return 0;
}

// Each log's stretch at hand; the time before `from` is merged already.
struct Head {
  StretchSource* source;
  Stretch stretch;
  Timestamp from;
  bool live;

  void Pull() {
    live = source->Next(&stretch);
    if (live) from = stretch.start;
  }
};

// Joins the merged pieces of one stretch (and of consecutive records of one
// spelling from one log) before handing them on.
class Joiner {
 public:
  explicit Joiner(MergedStretchSink& sink) : sink_(sink) {}
  void Put(const Stretch& s, int log) {
    if (holding_ && held_.kind == s.kind && held_.spelling == s.spelling && held_.end == s.start &&
        (s.kind != Stretch::Kind::Answer || heldLog_ == log)) {
      held_.end = s.end;
      return;
    }
    Flush();
    held_ = s;
    heldLog_ = log;
    holding_ = true;
  }
  void Flush() {
    if (holding_) sink_.OnStretch(held_, heldLog_);
    holding_ = false;
  }

 private:
  MergedStretchSink& sink_;
  bool holding_ = false;
  Stretch held_{};
  int heldLog_ = 0;
};

}  // namespace

void MergeStretches(const std::vector<StretchSource*>& logs, bool backward, MergedStretchSink& sink) {
  std::vector<Head> heads;
  for (StretchSource* source : logs) {
    heads.push_back({source, Stretch{}, 0, false});
    heads.back().Pull();
  }
  // The stamp of the record an answer's stretch comes from.
  auto stamp = [backward](const Stretch& s) { return backward ? s.end : s.start; };
  Joiner out(sink);
  for (;;) {
    // The earliest moment not merged yet; it goes back where a log does.
    bool any = false;
    Timestamp at = 0;
    for (const Head& h : heads) {
      if (h.live && (!any || h.from < at)) at = h.from;
      any = any || h.live;
    }
    if (!any) break;
    // The logs that say something at `at`, the best of them, and how long
    // until any of them changes or another log starts saying something.
    int best = -1;
    Timestamp until = INT64_MAX;
    for (int i = 0; i < static_cast<int>(heads.size()); ++i) {
      const Head& h = heads[static_cast<std::size_t>(i)];
      if (!h.live) continue;
      if (h.from > at) {
        if (h.from < until) until = h.from;
        continue;
      }
      if (h.stretch.end < until) until = h.stretch.end;
      if (best < 0) {
        best = i;
        continue;
      }
      const Stretch& b = heads[static_cast<std::size_t>(best)].stretch;
      const Stretch& s = h.stretch;
      int wb = Weight(b.kind), ws = Weight(s.kind);
      if (ws > wb || (ws == wb && s.kind == Stretch::Kind::Answer && stamp(s) > stamp(b))) best = i;
    }
    Stretch piece = heads[static_cast<std::size_t>(best)].stretch;
    piece.start = at;
    piece.end = until;
    out.Put(piece, best);
    for (Head& h : heads) {
      if (!h.live || h.from > at) continue;
      h.from = until;
      if (h.from >= h.stretch.end) h.Pull();
    }
  }
  out.Flush();
}

LogStretches::LogStretches(std::FILE* file, StampClock& clock, AnswerTable& answers, Problems& problems,
                           const AttributionRules& rules, std::size_t block)
    : attribution_(Apart(rules), queue_), scan_(clock, answers, problems, attribution_), reader_(file, scan_, block) {}

bool LogStretches::Next(Stretch* stretch) {
  while (queue_.stretches.empty() && !finished_) {
    if (!reader_.Step()) {
      scan_.Finish();
      attribution_.Finish();
      finished_ = true;
    }
  }
  if (queue_.stretches.empty()) return false;
  *stretch = queue_.stretches.front();
  queue_.stretches.pop_front();
  return true;
}
