#include "day_rounding.h"

#include <algorithm>

namespace DayRounding {

Timestamp Round(Timestamp seconds, const Rule& rule) {
  if (rule.step <= 0) return seconds;
  Timestamp steps = seconds / rule.step, rest = seconds % rule.step;
  bool up = rule.mode == Mode::Up ? rest > 0 : 2 * rest >= rule.step;
  return (steps + (up ? 1 : 0)) * rule.step;
}

int DayAnswerTally::AnswerOf(int spelling) {
  if (spelling >= static_cast<int>(answerOfSpelling_.size())) {
    answerOfSpelling_.resize(static_cast<std::size_t>(answers_.SpellingCount()), -1);
  }
  int& answer = answerOfSpelling_[spelling];
  if (answer < 0) {
    // The answer without regard to case, also where the report groups by
    // category: a bill rounds each task, not each client.
    auto found = answerOfKey_.emplace(AnswerText::FoldCase(answers_.Text(spelling)), static_cast<int>(groupOfAnswer_.size()));
    if (found.second) groupOfAnswer_.push_back(answers_.GroupOf(spelling));
    answer = found.first->second;
  }
  return answer;
}

void DayAnswerTally::Count(const Stretch& piece) {
  std::int64_t day = days_.Holding(piece.start).firstDay;
  seconds_[{day, AnswerOf(piece.spelling)}] += piece.end - piece.start;
}

std::vector<Entry> DayAnswerTally::Rounded(const Rule& rule) const {
  std::vector<Entry> entries;
  entries.reserve(seconds_.size());
  for (const auto& [key, seconds] : seconds_) {
    Timestamp rounded = Round(seconds, rule);
    if (rounded > 0) entries.push_back({key.first, key.second, groupOfAnswer_[key.second], rounded});
  }
  return entries;
}

namespace {

void AddTo(GroupSeconds* groups, int group, Timestamp seconds) {
  for (auto& g : *groups) {
    if (g.first == group) {
      g.second += seconds;
      return;
    }
  }
  groups->emplace_back(group, seconds);
}

}  // namespace

void RoundRows(const std::vector<Entry>& rounded, std::vector<PeriodRow>* rows, std::vector<GroupSeconds>* groups) {
  groups->assign(rows->size(), GroupSeconds());
  for (PeriodRow& row : *rows) row.totals.tracked = 0;
  for (const Entry& e : rounded) {
    // The row whose period holds the day: the last one starting on or before it.
    auto after = std::upper_bound(rows->begin(), rows->end(), e.day,
                                  [](std::int64_t day, const PeriodRow& row) { return day < row.firstDay; });
    if (after == rows->begin()) continue;  // cannot be: every answer's day has its row
    std::size_t i = static_cast<std::size_t>(after - rows->begin()) - 1;
    (*rows)[i].totals.tracked += e.seconds;
    AddTo(&(*groups)[i], e.group, e.seconds);
  }
  for (std::size_t i = 0; i < rows->size(); ++i) {
    PeriodRow& row = (*rows)[i];
    row.topGroup = -1;
    row.topSeconds = 0;
    for (const auto& [group, seconds] : (*groups)[i]) {
      // Equal times go to the group seen first in the log, as unrounded.
      if (seconds > row.topSeconds || (seconds == row.topSeconds && group < row.topGroup)) {
        row.topGroup = group;
        row.topSeconds = seconds;
      }
    }
  }
}

std::vector<GroupTotal> RoundedGroups(const std::vector<Entry>& rounded, const AnswerTable& answers,
                                      Timestamp* tracked) {
  std::vector<Timestamp> byGroup(static_cast<std::size_t>(answers.GroupCount()), 0);
  *tracked = 0;
  for (const Entry& e : rounded) {
    byGroup[e.group] += e.seconds;
    *tracked += e.seconds;
  }
  std::vector<GroupTotal> groups;
  for (std::size_t g = 0; g < byGroup.size(); ++g) {
    if (byGroup[g] > 0) groups.push_back({static_cast<int>(g), answers.GroupName(static_cast<int>(g)), byGroup[g]});
  }
  std::sort(groups.begin(), groups.end(), [](const GroupTotal& a, const GroupTotal& b) {
    return a.seconds != b.seconds ? a.seconds > b.seconds : a.name < b.name;
  });
  return groups;
}

std::string Describe(const Rule& rule) {
  Timestamp minutes = rule.step / 60;
  return std::string(rule.mode == Mode::Up ? "up" : "to the nearest") + " " +
         (rule.mode == Mode::Up ? "to a multiple of " : "multiple of ") + std::to_string(minutes) +
         (minutes == 1 ? " minute" : " minutes");
}

}  // namespace DayRounding
