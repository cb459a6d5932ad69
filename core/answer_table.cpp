#include "answer_table.h"

#include <map>

int AnswerTable::Intern(std::string_view raw) {
  auto found = byRaw_.find(raw);
  if (found != byRaw_.end()) {
    ++spellings_[found->second].records;
    return found->second;
  }
  raw_.emplace_back(raw);
  int id = static_cast<int>(spellings_.size());
  byRaw_.emplace(std::string_view(raw_.back()), id);

  std::string text = AnswerText::Decode(raw, encoding_);
  std::string key = AnswerText::FoldCase(
      grouping_ == Grouping::Category ? AnswerText::CategoryOf(text) : std::string_view(text));
  auto group = byKey_.find(key);
  int groupId;
  if (group == byKey_.end()) {
    groupId = static_cast<int>(groupKeys_.size());
    byKey_.emplace(key, groupId);
    groupKeys_.push_back(key);
    members_.emplace_back();
  } else {
    groupId = group->second;
  }
  members_[groupId].push_back(id);
  spellings_.push_back({std::move(text), groupId, 1});
  return id;
}

std::string AnswerTable::GroupName(int group) const {
  // Spellings of one group may still differ in their shown text (two raw
  // spellings can decode alike), so the counts are summed per text.
  std::map<std::string, std::int64_t> counts;
  std::vector<std::string> order;
  for (int id : members_[group]) {
    const Spelling& s = spellings_[id];
    std::string shown(grouping_ == Grouping::Category ? AnswerText::CategoryOf(s.text)
                                                      : std::string_view(s.text));
    auto [it, added] = counts.emplace(shown, 0);
    if (added) order.push_back(shown);
    it->second += s.records;
  }
  std::string best;
  std::int64_t bestCount = -1;
  for (const std::string& shown : order) {
    if (counts[shown] > bestCount) {
      best = shown;
      bestCount = counts[shown];
    }
  }
  return best;
}
