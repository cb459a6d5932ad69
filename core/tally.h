// Adding up stretches: per answer (or category) over the whole range, and
// per period (day, week, month) in order. Stretches come in time order
// except where the log goes back: a period is closed once a stretch of
// another one arrives, and one coming back to a closed period is added to
// its row.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "answer_table.h"
#include "attribution.h"
#include "report_range.h"

struct Totals {
  Timestamp tracked = 0;
  Timestamp unanswered = 0;
  Timestamp notRunning = 0;
  Timestamp away = 0;
  Timestamp paused = 0;
  Timestamp unmatched = 0;  // answers a filter leaves out
  Timestamp All() const { return tracked + unanswered + notRunning + away + paused + unmatched; }
  void Add(const Stretch& s);
  void Add(const Totals& t);
};

struct GroupTotal {
  int group;
  std::string name;
  Timestamp seconds;
};

// The shown name of a group: "(empty answer)" for the empty text.
std::string GroupLabel(const std::string& name);

// Groups and their seconds, as a period's row holds them.
using GroupSeconds = std::vector<std::pair<int, Timestamp>>;

struct PeriodRow {
  std::int64_t firstDay;  // local date of the period's first day
  Timestamp start;
  Timestamp end;
  Totals totals;
  int topGroup = -1;  // the group with the most time in it, -1 when none
  Timestamp topSeconds = 0;
};

class SummaryTally : public StretchSink {
 public:
  explicit SummaryTally(const AnswerTable& answers) : answers_(answers) {}
  void OnStretch(const Stretch& s) override;
  const Totals& totals() const { return totals_; }
  // Groups with time, the most first; equal times by name.
  std::vector<GroupTotal> Groups() const;
  Timestamp first() const { return first_; }
  Timestamp last() const { return last_; }

 private:
  const AnswerTable& answers_;
  Totals totals_;
  std::vector<Timestamp> bySpelling_;
  Timestamp first_ = 0;
  Timestamp last_ = 0;
};

class PeriodTally : public StretchSink {
 public:
  PeriodTally(const AnswerTable& answers, ReportRange::Calendar& calendar)
      : answers_(answers), calendar_(calendar), counter_(*this), splitter_(calendar, counter_) {}
  void OnStretch(const Stretch& s) override { splitter_.OnStretch(s); }
  // Closes the last period.
  void Finish();
  const std::vector<PeriodRow>& rows() const { return rows_; }
  // Each row's groups with time, in the order first seen.
  const std::vector<GroupSeconds>& rowGroups() const { return rowGroups_; }
  // The same, handed over, for a caller that puts others in their place.
  std::vector<GroupSeconds> TakeRowGroups() { return std::move(rowGroups_); }

 private:
  // Receives the pieces, each inside one period.
  class Counter : public StretchSink {
   public:
    explicit Counter(PeriodTally& owner) : owner_(owner) {}
    void OnStretch(const Stretch& s) override { owner_.Count(s); }

   private:
    PeriodTally& owner_;
  };
  void Count(const Stretch& piece);
  void Close();
  static void PickTop(PeriodRow* row, const GroupSeconds& groups);

  const AnswerTable& answers_;
  ReportRange::Calendar& calendar_;
  Counter counter_;
  ReportRange::PeriodSplitter splitter_;
  bool open_ = false;
  PeriodRow current_{};
  std::vector<Timestamp> byGroup_;
  std::vector<int> touched_;
  std::vector<PeriodRow> rows_;
  std::vector<GroupSeconds> rowGroups_;  // each row's groups, for a period come back to
};

// Hands each stretch to several sinks.
class FanOut : public StretchSink {
 public:
  void Add(StretchSink* sink) { sinks_.push_back(sink); }
  void OnStretch(const Stretch& s) override {
    for (StretchSink* sink : sinks_) sink->OnStretch(s);
  }

 private:
  std::vector<StretchSink*> sinks_;
};
