#include "answer_table.h"

#include <algorithm>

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
  // spellings can decode alike), so the counts are summed per text: sorted
  // by text, each text's run added up; among equal counts the text seen
  // first wins. (No std::map: VEK.EXE links this, and the tree code would
  // only add to its size.)
  struct Shown {
    std::string_view text;
    std::int64_t records;
    int order;  // of the spelling in the log
  };
  std::vector<Shown> shown;
  shown.reserve(members_[group].size());
  for (int id : members_[group]) {
    const Spelling& s = spellings_[id];
    shown.push_back({grouping_ == Grouping::Category ? AnswerText::CategoryOf(s.text) : std::string_view(s.text),
                     s.records, id});
  }
  std::sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
    return a.text != b.text ? a.text < b.text : a.order < b.order;
  });
  std::string_view best;
  std::int64_t bestCount = -1;
  int bestOrder = 0;
  for (std::size_t i = 0; i < shown.size();) {
    std::size_t run = i;
    std::int64_t count = 0;
    for (; run < shown.size() && shown[run].text == shown[i].text; ++run) count += shown[run].records;
    if (count > bestCount || (count == bestCount && shown[i].order < bestOrder)) {
      best = shown[i].text;
      bestCount = count;
      bestOrder = shown[i].order;
    }
    i = run;
  }
  return std::string(best);
}
