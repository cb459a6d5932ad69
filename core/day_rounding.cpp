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
  if (!open_ || day != day_) {
    Close();
    open_ = true;
    day_ = day;
  }
  std::size_t answer = static_cast<std::size_t>(AnswerOf(piece.spelling));
  if (answer >= seconds_.size()) {
    seconds_.resize(groupOfAnswer_.size(), 0);
    counted_.resize(groupOfAnswer_.size(), 0);
  }
  if (!counted_[answer]) {
    counted_[answer] = 1;
    touched_.push_back(static_cast<int>(answer));
  }
  seconds_[answer] += piece.end - piece.start;
}

namespace {

// A day's seconds of one answer as amounts: one, unless beyond 32 bits.
template <typename Amounts>
void AddAmounts(int answer, Timestamp seconds, Amounts* amounts) {
  constexpr Timestamp kMost = 0x7fffffff;
  for (; seconds > kMost; seconds -= kMost) amounts->push_back({answer, static_cast<std::int32_t>(kMost)});
  amounts->push_back({answer, static_cast<std::int32_t>(seconds)});
}

}  // namespace

// Keeps the day being counted as its answers' amounts, by answer.
void DayAnswerTally::Close() {
  if (!open_) return;
  closed_.push_back({day_, amounts_.size()});
  auto keep = [this](std::size_t answer) {
    AddAmounts(static_cast<int>(answer), seconds_[answer], &amounts_);
    seconds_[answer] = 0;
    counted_[answer] = 0;
  };
  // By answer: a day of many answers reads them off in order, cheaper
  // than sorting them.
  if (touched_.size() > 32) {
    for (std::size_t answer = 0; answer < counted_.size(); ++answer) {
      if (counted_[answer]) keep(answer);
    }
  } else {
    std::sort(touched_.begin(), touched_.end());
    for (int answer : touched_) keep(static_cast<std::size_t>(answer));
  }
  touched_.clear();
  open_ = false;
}

void DayAnswerTally::ForEachRounded(const Rule& rule, const std::function<void(const std::vector<Entry>&)>& take) const {
  struct Block {
    std::int64_t day;
    const Amount* begin;
    const Amount* end;
  };
  // The day still being counted, as Close would keep it.
  std::vector<int> openAnswers = touched_;
  std::sort(openAnswers.begin(), openAnswers.end());
  std::vector<Amount> open;
  for (int answer : openAnswers) AddAmounts(answer, seconds_[answer], &open);
  std::vector<Block> blocks;
  blocks.reserve(closed_.size() + 1);
  for (std::size_t i = 0; i < closed_.size(); ++i) {
    std::size_t end = i + 1 < closed_.size() ? closed_[i + 1].begin : amounts_.size();
    blocks.push_back({closed_[i].day, amounts_.data() + closed_[i].begin, amounts_.data() + end});
  }
  if (open_) blocks.push_back({day_, open.data(), open.data() + open.size()});
  auto byDay = [](const Block& a, const Block& b) { return a.day < b.day; };
  if (!std::is_sorted(blocks.begin(), blocks.end(), byDay)) std::stable_sort(blocks.begin(), blocks.end(), byDay);

  std::vector<Timestamp> sum(groupOfAnswer_.size(), 0);
  std::vector<char> summed(groupOfAnswer_.size(), 0);
  std::vector<int> answers;
  std::vector<Entry> dayEntries;  // a day's, handed over together
  auto emit = [&](std::int64_t day, int answer, Timestamp seconds) {
    Timestamp rounded = Round(seconds, rule);
    if (rounded > 0) dayEntries.push_back({day, answer, groupOfAnswer_[answer], rounded});
  };
  for (std::size_t i = 0; i < blocks.size();) {
    if (i + 1 == blocks.size() || blocks[i + 1].day != blocks[i].day) {
      // A day counted once, as mostly: its amounts are by answer already.
      for (const Amount* a = blocks[i].begin; a != blocks[i].end;) {
        Timestamp seconds = 0;
        const int answer = a->answer;
        for (; a != blocks[i].end && a->answer == answer; ++a) seconds += a->seconds;
        emit(blocks[i].day, answer, seconds);
      }
      take(dayEntries);
      dayEntries.clear();
      ++i;
      continue;
    }
    std::size_t j = i;
    for (; j < blocks.size() && blocks[j].day == blocks[i].day; ++j) {
      for (const Amount* a = blocks[j].begin; a != blocks[j].end; ++a) {
        if (!summed[a->answer]) {
          summed[a->answer] = 1;
          answers.push_back(a->answer);
        }
        sum[a->answer] += a->seconds;
      }
    }
    std::sort(answers.begin(), answers.end());
    for (int answer : answers) {
      emit(blocks[i].day, answer, sum[answer]);
      sum[answer] = 0;
      summed[answer] = 0;
    }
    answers.clear();
    take(dayEntries);
    dayEntries.clear();
    i = j;
  }
}

std::vector<Entry> DayAnswerTally::Rounded(const Rule& rule) const {
  std::vector<Entry> entries;
  ForEachRounded(rule, [&](const std::vector<Entry>& day) { entries.insert(entries.end(), day.begin(), day.end()); });
  return entries;
}

namespace {

// Adds up the entries, day by day, into the rows holding their days.
class RowFolder {
 public:
  RowFolder(std::vector<PeriodRow>* rows, std::vector<GroupSeconds>* groups) : rows_(*rows), groups_(*groups) {
    // Whatever the lists held goes first, for the new ones to take its place.
    groups_.clear();
    groups_.resize(rows_.size());
    for (PeriodRow& row : rows_) row.totals.tracked = 0;
  }

  void Take(const Entry& e) {
    // The row whose period holds the day: the last one starting on or before it.
    if (row_ >= rows_.size() || e.day < rows_[row_].firstDay ||
        (row_ + 1 < rows_.size() && e.day >= rows_[row_ + 1].firstDay)) {
      auto after = std::upper_bound(rows_.begin(), rows_.end(), e.day,
                                    [](std::int64_t day, const PeriodRow& row) { return day < row.firstDay; });
      if (after == rows_.begin()) return;  // cannot be: every answer's day has its row
      row_ = static_cast<std::size_t>(after - rows_.begin()) - 1;
    }
    rows_[row_].totals.tracked += e.seconds;
    // Each row's groups in the order they first come; where in the row's
    // list a group is, kept by group for the row last added to.
    if (e.group >= static_cast<int>(placeOf_.size())) {
      placeOf_.resize(static_cast<std::size_t>(e.group) + 1, {rows_.size(), 0});
    }
    std::pair<std::size_t, std::size_t>& place = placeOf_[e.group];
    GroupSeconds& list = groups_[row_];
    if (place.first == row_ && place.second < list.size() && list[place.second].first == e.group) {
      list[place.second].second += e.seconds;
    } else {
      place = {row_, list.size()};
      list.emplace_back(e.group, e.seconds);
    }
  }

  void Finish() {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      PeriodRow& row = rows_[i];
      row.topGroup = -1;
      row.topSeconds = 0;
      for (const auto& [group, seconds] : groups_[i]) {
        // Equal times go to the group seen first in the log, as unrounded.
        if (seconds > row.topSeconds || (seconds == row.topSeconds && group < row.topGroup)) {
          row.topGroup = group;
          row.topSeconds = seconds;
        }
      }
    }
  }

 private:
  std::vector<PeriodRow>& rows_;
  std::vector<GroupSeconds>& groups_;
  std::size_t row_ = static_cast<std::size_t>(-1);
  std::vector<std::pair<std::size_t, std::size_t>> placeOf_;  // (row, index in its list)
};

std::vector<GroupTotal> GroupsOf(const std::vector<Timestamp>& byGroup, const AnswerTable& answers) {
  std::vector<GroupTotal> groups;
  for (std::size_t g = 0; g < byGroup.size(); ++g) {
    if (byGroup[g] > 0) groups.push_back({static_cast<int>(g), answers.GroupName(static_cast<int>(g)), byGroup[g]});
  }
  std::sort(groups.begin(), groups.end(), [](const GroupTotal& a, const GroupTotal& b) {
    return a.seconds != b.seconds ? a.seconds > b.seconds : a.name < b.name;
  });
  return groups;
}

}  // namespace

void RoundRows(const std::vector<Entry>& rounded, std::vector<PeriodRow>* rows, std::vector<GroupSeconds>* groups) {
  RowFolder folder(rows, groups);
  for (const Entry& e : rounded) folder.Take(e);
  folder.Finish();
}

std::vector<GroupTotal> RoundedGroups(const std::vector<Entry>& rounded, const AnswerTable& answers,
                                      Timestamp* tracked) {
  std::vector<Timestamp> byGroup(static_cast<std::size_t>(answers.GroupCount()), 0);
  *tracked = 0;
  for (const Entry& e : rounded) {
    byGroup[e.group] += e.seconds;
    *tracked += e.seconds;
  }
  return GroupsOf(byGroup, answers);
}

std::vector<GroupTotal> RoundAll(const DayAnswerTally& tally, const Rule& rule, const AnswerTable& answers,
                                 Timestamp* tracked, const std::vector<RowsToRound>& rows) {
  std::vector<Timestamp> byGroup(static_cast<std::size_t>(answers.GroupCount()), 0);
  *tracked = 0;
  std::vector<RowFolder> folders;
  folders.reserve(rows.size());
  for (const RowsToRound& r : rows) folders.emplace_back(r.rows, r.groups);
  tally.ForEachRounded(rule, [&](const std::vector<Entry>& day) {
    for (const Entry& e : day) {
      byGroup[e.group] += e.seconds;
      *tracked += e.seconds;
    }
    for (RowFolder& folder : folders) {
      for (const Entry& e : day) folder.Take(e);
    }
  });
  for (RowFolder& folder : folders) folder.Finish();
  return GroupsOf(byGroup, answers);
}

std::string Describe(const Rule& rule) {
  Timestamp minutes = rule.step / 60;
  return std::string(rule.mode == Mode::Up ? "up" : "to the nearest") + " " +
         (rule.mode == Mode::Up ? "to a multiple of " : "multiple of ") + std::to_string(minutes) +
         (minutes == 1 ? " minute" : " minutes");
}

}  // namespace DayRounding
