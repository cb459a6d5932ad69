/*
 * Spreads the seconds of each period over a limited number of columns. MakePeriodTable takes its
 * columns from the front of `ranked`, then adds each row's groups into the cells, the "other" sum
 * and the totals in one pass. Its rows point into the caller's `rows`, which must outlive the
 * table and not be reallocated. MostFirst orders one set of groups with no such limit.
 */
#include "period_table.h"

#include <algorithm>

PeriodTable MakePeriodTable(const std::vector<GroupTotal>& ranked, const std::vector<PeriodRow>& rows,
                            const std::vector<GroupSeconds>& groups, int columns) {
  PeriodTable table;
  std::size_t shown = std::min(ranked.size(), static_cast<std::size_t>(columns < 1 ? 1 : columns));
  // Ranked groups 5 and 2 give {-1, -1, 1, -1, -1, 0}; a group past the end counts as other too.
  std::vector<int> columnOf;  // by group; -1: other
  for (std::size_t i = 0; i < shown; ++i) {
    table.groups.push_back(ranked[i].group);
    table.names.push_back(ranked[i].name);
    int group = ranked[i].group;
    if (group >= static_cast<int>(columnOf.size())) columnOf.resize(static_cast<std::size_t>(group) + 1, -1);
    columnOf[group] = static_cast<int>(i);
  }
  table.hasOther = ranked.size() > shown;
  table.totals.cells.assign(shown, 0);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    PeriodTable::Row row{&rows[r], std::vector<Timestamp>(shown, 0), 0, 0};
    // groups[r] belongs to rows[r], so `groups` needs at least as many entries as `rows`.
    for (const auto& [group, seconds] : groups[r]) {
      int column = group < static_cast<int>(columnOf.size()) ? columnOf[group] : -1;
      if (column >= 0) {
        row.cells[column] += seconds;
        table.totals.cells[column] += seconds;
      } else {
        row.other += seconds;
      }
      row.total += seconds;
    }
    table.totals.other += row.other;
    table.totals.total += row.total;
    table.rows.push_back(std::move(row));
  }
  return table;
}

std::vector<GroupTotal> MostFirst(const GroupSeconds& groups, const AnswerTable& answers) {
  std::vector<GroupTotal> list;
  list.reserve(groups.size());
  for (const auto& [group, seconds] : groups) {
    // Zero or negative sums get no entry.
    if (seconds > 0) list.push_back({group, answers.GroupName(group), seconds});
  }
  std::sort(list.begin(), list.end(), [](const GroupTotal& a, const GroupTotal& b) {
    return a.seconds != b.seconds ? a.seconds > b.seconds : a.name < b.name;
  });
  return list;
}
