// The seam between the counting and the formats: one writer per format
// (text, CSV, JSON, HTML), all fed the same way.
//
// Call order: Begin once, before anything else and only when there is
// something to show; then, for a writer that shows stretches, OnPiece for
// each stretch in time order, cut at local midnight; then Finish once with
// the totals. A writer only formats: it decides nothing about time.
//
// Away and paused time have their rows and columns only in a report that
// has such time, so a log without those markers reads as it always did.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "answer_table.h"
#include "attribution.h"
#include "output.h"
#include "report_range.h"
#include "tally.h"
#include "time_zone.h"

enum class Format { Text, Csv, Json, Html };
enum class View { Summary, Periods, Timeline };

struct ReportContext {
  std::string logName;
  std::string zoneName;
  ReportRange::Range range;
  AttributionRules rules;
  Grouping grouping = Grouping::Answer;
  bool byLog = false;  // groups are the logs an answer came from (answers: "LOG: answer")
  View view = View::Summary;
  ReportRange::Period period = ReportRange::Period::Day;
  bool colour = false;
  const AnswerTable* answers = nullptr;
  TimeZone::LocalClock* clock = nullptr;
};

struct ReportResult {
  Totals totals;
  std::vector<GroupTotal> groups;
  const std::vector<PeriodRow>* periods = nullptr;  // View::Periods (and HTML)
  const std::vector<PeriodRow>* days = nullptr;     // HTML: always by day
  std::int64_t problemLines = 0;
};

class ReportWriter {
 public:
  virtual ~ReportWriter() = default;
  // Whether the writer wants OnPiece at all (a timeline, or the HTML chart).
  virtual bool WantsPieces() const = 0;
  // Whether it needs the per-day rows besides what the view asks for.
  virtual bool WantsDays() const { return false; }
  virtual void Begin() = 0;
  virtual void OnPiece(const Stretch&) {}
  virtual void Finish(const ReportResult& result) = 0;
};

std::unique_ptr<ReportWriter> MakeWriter(Format format, const ReportContext& context, Output& out);

// Shared by the writers: how moments, dates and durations are shown.
namespace ReportFormat {
// "12:05" (hours:minutes, rounded to the minute) or, with seconds, "12:05:09".
std::string Duration(Timestamp seconds, bool withSeconds);
// "2026-12-21 17:48:02"
std::string LocalTime(TimeZone::LocalClock& clock, Timestamp t);
// "2026-12-21T17:48:02+01:00": unambiguous also in a repeated hour.
std::string IsoTime(TimeZone::LocalClock& clock, Timestamp t);
// "2026-12-21", and with the weekday "Mon 2026-12-21".
std::string Date(std::int64_t days);
std::string DayLabel(std::int64_t days);
// A period's label: "Mon 2026-12-21", "week of 2026-12-21", "2026-12".
std::string PeriodLabel(ReportRange::Period period, std::int64_t firstDay);
const char* PeriodName(ReportRange::Period period);  // "day", "week", "month"
const char* KindName(Stretch::Kind kind);
// What the groups are: "answer", "category" or "log".
const char* GroupingName(const ReportContext& context);  // "answer", "unanswered", "not running", "away", "paused"
// A share in percent with one decimal, "0.0" for an empty whole.
std::string Percent(Timestamp part, Timestamp whole);
}  // namespace ReportFormat

// The escapes of the formats, for their tests.
std::string CsvField(const std::string& text);   // RFC 4180 quoting
std::string HtmlEscape(const std::string& text);  // text and attribute values
