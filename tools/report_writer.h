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
#include "log_reader.h"
#include "day_rounding.h"
#include "output.h"
#include "period_table.h"
#include "report_range.h"
#include "report_views.h"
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
  int columns = 80;        // text: the width to fit
  bool rawCsv = false;     // CSV: cells as they are
  bool byteOrderMark = false;  // CSV: a UTF-8 byte-order mark first
  int weekStart = 1;  // 0 = Sunday
  // Working days (bit 1 << weekday, 0 = Sunday), and where they come from.
  unsigned workDays = 0x3E;
  std::string workDaysFrom;
  const AnswerTable* answers = nullptr;
  TimeZone::LocalClock* clock = nullptr;
  // The views of report_views.h; each off by default.
  std::string match;  // the filter as given; empty: none
  bool matchRegex = false;
  ReportViews::Targets targets;
  Timestamp dayStartsAt = 0;  // seconds after local midnight
  bool table = false;  // View::Periods as a table of periods by groups
  int top = 5;         // its columns
  bool decimalHours = false;
  DayRounding::Rule rounding;  // step 0: none
};

struct ReportResult {
  Totals totals;
  std::vector<GroupTotal> groups;
  const std::vector<PeriodRow>* periods = nullptr;  // View::Periods (and HTML)
  const std::vector<PeriodRow>* days = nullptr;     // HTML: always by day
  const std::vector<GroupSeconds>* periodGroups = nullptr;  // each period row's groups
  const std::vector<GroupSeconds>* dayGroups = nullptr;
  std::int64_t problemLines = 0;
  std::vector<const Problems*> problems;  // each log's, those shown in full, for JSON
  // The range's days, [firstDay, lastDay): its own, or for an open range
  // those from the first to the last with time. For the targets.
  std::int64_t firstDay = 0, lastDay = 0;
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
// The same, or with `decimal` hours to two places ("7.25"), for a bill.
std::string Duration(Timestamp seconds, bool withSeconds, bool decimal);
std::string DecimalHours(Timestamp seconds);
// The rounding rule as the headers state it: "each answer's time per day
// rounded up to a multiple of 15 minutes".
std::string RoundingNote(const DayRounding::Rule& rule);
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
const char* KindName(Stretch::Kind kind);  // "answer", "unanswered", "not running", "away", "paused", "not matching"
// What the groups are: "answer", "category" or "log".
const char* GroupingName(const ReportContext& context);
// A share in percent with one decimal, "0.0" for an empty whole.
std::string Percent(Timestamp part, Timestamp whole);
// The filter for a header: "answers matching 'mail' (case ignored)"; empty
// without one.
std::string FilterText(const ReportContext& context);
// The targets of the whole range, each given one: per "day" or "week".
struct TargetLine {
  const char* per;
  Timestamp each;  // the time per day or per week
  ReportViews::Progress progress;
};
std::vector<TargetLine> SummaryTargets(const ReportContext& context, const ReportResult& result);
// A period's target, against its tracked time.
ReportViews::Progress PeriodProgress(const ReportContext& context, const ReportResult& result,
                                     ReportRange::Period period, const PeriodRow& row);
}  // namespace ReportFormat

// The escapes of the formats, for their tests.
// RFC 4180 quoting; unless `raw`, a cell a spreadsheet would take for a
// formula (=, +, -, @, TAB, CR first) gets an apostrophe before it.
std::string CsvField(const std::string& text, bool raw = false);
std::string HtmlEscape(const std::string& text);  // text and attribute values
