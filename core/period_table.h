// A table of periods by answers (or categories): each period a row, the top
// groups of the range each a column, the rest in one "other" column, and
// totals on both edges. Built from the period tally's rows and groups after
// the pass; the writers only lay it out.
#pragma once
#include <string>
#include <vector>

#include "answer_table.h"
#include "tally.h"

struct PeriodTable {
  struct Row {
    const PeriodRow* period;        // nullptr in the total row
    std::vector<Timestamp> cells;   // one per column
    Timestamp other = 0;            // the groups without a column
    Timestamp total = 0;            // the row's tracked time
  };
  std::vector<int> groups;          // the columns' groups, the most time first
  std::vector<std::string> names;   // and their names
  bool hasOther = false;            // whether any group is left without a column
  std::vector<Row> rows;
  Row totals{nullptr, {}, 0, 0};    // each column added up over the rows
};

// `ranked`: the range's groups, the most first (the summary's); `rows` and
// `groups` the period tally's, one list per row; at most `columns` columns.
PeriodTable MakePeriodTable(const std::vector<GroupTotal>& ranked, const std::vector<PeriodRow>& rows,
                            const std::vector<GroupSeconds>& groups, int columns);

// A row's groups, the most first, equal times by name (for listing them all).
std::vector<GroupTotal> MostFirst(const GroupSeconds& groups, const AnswerTable& answers);
