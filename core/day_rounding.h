// Rounding for a bill: each answer's time per day rounded to a step (6 or 15
// minutes, say), up or to the nearest, before anything is added up.
//
// What is rounded: the time of each answer (its text without regard to
// case, whatever the report groups by) within each local day, summed over
// the day's stretches first. A category's time is the sum of its answers'
// rounded times; the tracked time is the sum of all of them. Unanswered,
// not-running, away and paused time are never rounded. To the nearest, a
// remainder of half a step or more goes up; so an answer of less than half
// a step in a day counts nothing that day. Up, any second starts a step.
//
// Who calls what: a DayAnswerTally is a StretchSink after the range's clip;
// after the pass, RoundAll puts the rounded times in place of the tallies'
// answer times (Rounded(), RoundRows and RoundedGroups do it step by step).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "answer_table.h"
#include "attribution.h"
#include "report_range.h"
#include "tally.h"

namespace DayRounding {

enum class Mode { Up, Nearest };

struct Rule {
  Timestamp step = 0;  // seconds; 0: no rounding
  Mode mode = Mode::Up;
};

Timestamp Round(Timestamp seconds, const Rule& rule);

// One answer's time on one day.
struct Entry {
  std::int64_t day;  // local date
  int answer;        // the tally's own number of the answer
  int group;         // the report's group (answer or category) it belongs to
  Timestamp seconds;
};

// Stretches come in time order but where the log goes back, so a day is
// counted while it lasts, then kept as its answers' seconds, 8 bytes each;
// a day the log comes back to sums with its earlier count before rounding.
class DayAnswerTally : public StretchSink {
 public:
  DayAnswerTally(const AnswerTable& answers, ReportRange::Calendar& days)
      : answers_(answers), days_(days), counter_(*this), splitter_(days, counter_) {}
  void OnStretch(const Stretch& s) override {
    if (s.kind == Stretch::Kind::Answer) splitter_.OnStretch(s);
  }
  // Every day's answers, by day and answer, each rounded by `rule`; entries
  // rounded to nothing are left out.
  std::vector<Entry> Rounded(const Rule& rule) const;
  // The same, a day's entries at a time, without holding them all.
  void ForEachRounded(const Rule& rule, const std::function<void(const std::vector<Entry>&)>& take) const;

 private:
  class Counter : public StretchSink {
   public:
    explicit Counter(DayAnswerTally& owner) : owner_(owner) {}
    void OnStretch(const Stretch& s) override { owner_.Count(s); }

   private:
    DayAnswerTally& owner_;
  };
  struct Amount {
    int answer;
    std::int32_t seconds;  // more in a day (a log going back and forth) takes more amounts
  };
  struct Day {
    std::int64_t day;   // local date
    std::size_t begin;  // its first amount in amounts_
  };
  void Count(const Stretch& piece);
  void Close();
  int AnswerOf(int spelling);

  const AnswerTable& answers_;
  ReportRange::Calendar& days_;
  Counter counter_;
  ReportRange::PeriodSplitter splitter_;
  std::vector<int> answerOfSpelling_;  // -1: not looked up yet
  std::unordered_map<std::string, int> answerOfKey_;
  std::vector<int> groupOfAnswer_;
  bool open_ = false;
  std::int64_t day_ = 0;            // the day being counted
  std::vector<Timestamp> seconds_;  // its seconds by answer
  std::vector<char> counted_;       // by answer: in touched_
  std::vector<int> touched_;        // its answers counted
  std::vector<Day> closed_;
  std::vector<Amount> amounts_;
};

// Puts the rounded answer times into rows sorted by their first day (the
// period tally's): each row's tracked time, its top group and its groups
// (`groups`, one list per row, most first) come from the entries of its days.
void RoundRows(const std::vector<Entry>& rounded, std::vector<PeriodRow>* rows, std::vector<GroupSeconds>* groups);

// The summary's groups from the rounded entries, the most first (equal
// times by name), and their sum as `tracked`.
std::vector<GroupTotal> RoundedGroups(const std::vector<Entry>& rounded, const AnswerTable& answers,
                                      Timestamp* tracked);
// Both straight from the tally, in one pass over its days: the summary's
// groups and `tracked`, and each of `rows` with its groups.
struct RowsToRound {
  std::vector<PeriodRow>* rows;
  std::vector<GroupSeconds>* groups;
};
std::vector<GroupTotal> RoundAll(const DayAnswerTally& tally, const Rule& rule, const AnswerTable& answers,
                                 Timestamp* tracked, const std::vector<RowsToRound>& rows);

// "up to a multiple of 15 minutes" and the like, for the reports' headers.
std::string Describe(const Rule& rule);

}  // namespace DayRounding
