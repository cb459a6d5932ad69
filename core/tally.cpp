#include "tally.h"

#include <algorithm>

std::string GroupLabel(const std::string& name) { return name.empty() ? "(empty answer)" : name; }

void Totals::Add(const Stretch& s) {
  Timestamp length = s.end - s.start;
  switch (s.kind) {
    case Stretch::Kind::Answer: tracked += length; break;
    case Stretch::Kind::Unanswered: unanswered += length; break;
    case Stretch::Kind::NotRunning: notRunning += length; break;
    case Stretch::Kind::Away: away += length; break;
    case Stretch::Kind::Paused: paused += length; break;
    case Stretch::Kind::Unmatched: unmatched += length; break;
  }
}

void Totals::Add(const Totals& t) {
  tracked += t.tracked;
  unanswered += t.unanswered;
  notRunning += t.notRunning;
  away += t.away;
  paused += t.paused;
  unmatched += t.unmatched;
}

void SummaryTally::OnStretch(const Stretch& s) {
  if (totals_.All() == 0) first_ = s.start;
  last_ = s.end;
  totals_.Add(s);
  if (s.kind != Stretch::Kind::Answer) return;
  if (s.spelling >= static_cast<int>(bySpelling_.size())) {
    bySpelling_.resize(static_cast<std::size_t>(answers_.SpellingCount()), 0);
  }
  bySpelling_[s.spelling] += s.end - s.start;
}

std::vector<GroupTotal> SummaryTally::Groups() const {
  std::vector<Timestamp> byGroup(static_cast<std::size_t>(answers_.GroupCount()), 0);
  for (std::size_t i = 0; i < bySpelling_.size(); ++i) {
    byGroup[answers_.GroupOf(static_cast<int>(i))] += bySpelling_[i];
  }
  std::vector<GroupTotal> groups;
  for (std::size_t g = 0; g < byGroup.size(); ++g) {
    if (byGroup[g] > 0) groups.push_back({static_cast<int>(g), answers_.GroupName(static_cast<int>(g)), byGroup[g]});
  }
  std::sort(groups.begin(), groups.end(), [](const GroupTotal& a, const GroupTotal& b) {
    return a.seconds != b.seconds ? a.seconds > b.seconds : a.name < b.name;
  });
  return groups;
}

void PeriodTally::Count(const Stretch& piece) {
  const ReportRange::Calendar::Bounds& b = calendar_.Holding(piece.start);
  if (!open_ || b.firstDay != current_.firstDay) {
    Close();
    open_ = true;
    current_ = PeriodRow{};
    current_.firstDay = b.firstDay;
    current_.start = b.start;
    current_.end = b.end;
  }
  current_.totals.Add(piece);
  if (piece.kind != Stretch::Kind::Answer) return;
  int group = answers_.GroupOf(piece.spelling);
  if (group >= static_cast<int>(byGroup_.size())) {
    byGroup_.resize(static_cast<std::size_t>(answers_.GroupCount()), 0);
  }
  if (byGroup_[group] == 0) touched_.push_back(group);
  byGroup_[group] += piece.end - piece.start;
}

void PeriodTally::PickTop(PeriodRow* row, const GroupSeconds& groups) {
  row->topGroup = -1;
  row->topSeconds = 0;
  for (const auto& [group, seconds] : groups) {
    // Equal times go to the group seen first in the log.
    if (seconds > row->topSeconds || (seconds == row->topSeconds && group < row->topGroup)) {
      row->topGroup = group;
      row->topSeconds = seconds;
    }
  }
}

void PeriodTally::Close() {
  if (!open_) return;
  open_ = false;
  GroupSeconds groups;
  groups.reserve(touched_.size());
  for (int group : touched_) {
    groups.emplace_back(group, byGroup_[group]);
    byGroup_[group] = 0;
  }
  touched_.clear();
  if (rows_.empty() || rows_.back().firstDay < current_.firstDay) {
    PickTop(&current_, groups);
    rows_.push_back(current_);
    rowGroups_.push_back(std::move(groups));
    return;
  }
  // The log went back to an earlier period.
  auto at = std::lower_bound(rows_.begin(), rows_.end(), current_.firstDay,
                             [](const PeriodRow& row, std::int64_t day) { return row.firstDay < day; });
  std::size_t i = static_cast<std::size_t>(at - rows_.begin());
  if (at == rows_.end() || at->firstDay != current_.firstDay) {
    PickTop(&current_, groups);
    rows_.insert(at, current_);
    rowGroups_.insert(rowGroups_.begin() + static_cast<std::ptrdiff_t>(i), std::move(groups));
    return;
  }
  PeriodRow& row = rows_[i];
  row.totals.Add(current_.totals);
  GroupSeconds& merged = rowGroups_[i];
  for (const std::pair<int, Timestamp>& added : groups) {
    auto same = std::find_if(merged.begin(), merged.end(),
                             [&](const std::pair<int, Timestamp>& g) { return g.first == added.first; });
    if (same != merged.end()) {
      same->second += added.second;
    } else {
      merged.push_back(added);
    }
  }
  PickTop(&row, merged);
}

void PeriodTally::Finish() { Close(); }
