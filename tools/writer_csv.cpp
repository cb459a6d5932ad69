// CSV after RFC 4180: CR LF line ends, a header line, fields with a comma,
// a double quote or a line break quoted, quotes doubled; a cell that would
// be a formula to a spreadsheet made text. One row per total,
// per period or per stretch, in seconds so that a spreadsheet can add them.
#include <vector>

#include "report_writer.h"

namespace {

// A spreadsheet takes a cell starting with one of these for a formula
// ("=1+1" shows 2; "-quit-" or "+49 ..." may be one too), TAB and CR as
// LibreOffice and Excel strip them before looking. The apostrophe is how
// such a cell is typed as text; the spreadsheet does not show it.
bool LooksLikeFormula(const std::string& text) {
  return !text.empty() && std::string("=+-@\t\r").find(text[0]) != std::string::npos;
}

std::string Field(const std::string& raw, bool asIs) {
  const std::string text = !asIs && LooksLikeFormula(raw) ? "'" + raw : raw;
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

class CsvWriter : public ReportWriter {
 public:
  CsvWriter(const ReportContext& context, Output& out) : c_(context), out_(out) {}

  bool WantsPieces() const override { return c_.view == View::Timeline; }

  void Begin() override {
    if (c_.byteOrderMark) out_.Write("\xEF\xBB\xBF");
    // The rule a bill was rounded by, as a comment line above the table.
    if (c_.rounding.step > 0) out_.Write("# vek-report: " + ReportFormat::RoundingNote(c_.rounding) + "\r\n");
    switch (c_.view) {
      // The share is in percent, as the text shows it; named so.
      case View::Summary: Row({"kind", "name", Unit("seconds"), "percent_of_tracked"}); break;
      case View::Periods: break;  // its columns follow from the totals: in Finish
      case View::Timeline: Row({"start", "end", Unit("seconds"), "kind", "answer"}); break;
    }
  }

  void OnPiece(const Stretch& s) override {
    Row({ReportFormat::IsoTime(*c_.clock, s.start), ReportFormat::IsoTime(*c_.clock, s.end),
         Time(s.end - s.start), ReportFormat::KindName(s.kind),
         s.kind == Stretch::Kind::Answer ? c_.answers->Text(s.spelling) : ""});
  }

  void Finish(const ReportResult& r) override {
    if (c_.view == View::Summary) {
      const char* kind = ReportFormat::GroupingName(c_);
      for (const GroupTotal& g : r.groups) {
        Row({kind, g.name, Time(g.seconds), ReportFormat::Percent(g.seconds, r.totals.tracked)});
      }
      Row({"tracked", "", Time(r.totals.tracked), r.totals.tracked > 0 ? "100.0" : "0.0"});
      Row({"unanswered", "", Time(r.totals.unanswered), ""});
      Row({"not running", "", Time(r.totals.notRunning), ""});
      if (r.totals.away > 0) Row({"away", "", Time(r.totals.away), ""});
      if (r.totals.paused > 0) Row({"paused", "", Time(r.totals.paused), ""});
      if (!c_.match.empty()) Row({"not matching", "", Time(r.totals.unmatched), ""});
      for (const ReportFormat::TargetLine& line : ReportFormat::SummaryTargets(c_, r)) {
        Row({"target", line.per, Time(line.progress.target), ""});
        Row({"left", line.per, Time(line.progress.left()), ""});
        Row({"over", line.per, Time(line.progress.over()), ""});
      }
    } else if (c_.view == View::Periods && c_.table) {
      Table(r);
    } else if (c_.view == View::Periods) {
      const bool away = r.totals.away > 0, paused = r.totals.paused > 0;
      std::vector<std::string> head = {ReportFormat::PeriodName(c_.period), "start", "end", Unit("tracked_seconds"),
                                       Unit("unanswered_seconds"), Unit("not_running_seconds")};
      if (away) head.push_back(Unit("away_seconds"));
      if (paused) head.push_back(Unit("paused_seconds"));
      if (!c_.match.empty()) head.push_back(Unit("not_matching_seconds"));
      if (c_.targets.any()) head.insert(head.end(), {Unit("target_seconds"), Unit("left_seconds"), Unit("over_seconds")});
      head.insert(head.end(), {"most_time_on", Unit("most_time_seconds")});
      Row(head);
      for (const PeriodRow& p : *r.periods) {
        std::vector<std::string> row = {ReportFormat::Date(p.firstDay), ReportFormat::IsoTime(*c_.clock, p.start),
                                        ReportFormat::IsoTime(*c_.clock, p.end), Time(p.totals.tracked),
                                        Time(p.totals.unanswered), Time(p.totals.notRunning)};
        if (away) row.push_back(Time(p.totals.away));
        if (paused) row.push_back(Time(p.totals.paused));
        if (!c_.match.empty()) row.push_back(Time(p.totals.unmatched));
        if (c_.targets.any()) {
          ReportViews::Progress progress = ReportFormat::PeriodProgress(c_, r, c_.period, p);
          row.insert(row.end(), {Time(progress.target), Time(progress.left()), Time(progress.over())});
        }
        row.insert(row.end(), {p.topGroup >= 0 ? c_.answers->GroupName(p.topGroup) : "", Time(p.topSeconds)});
        Row(row);
      }
    }
  }

 private:
  // Durations in seconds, or in decimal hours with columns named so.
  std::string Time(Timestamp seconds) const {
    return c_.decimalHours ? ReportFormat::DecimalHours(seconds) : std::to_string(seconds);
  }
  std::string Unit(const std::string& name) const {
    return c_.decimalHours ? name.substr(0, name.size() - 7) + "hours" : name;
  }

  // A row per period, a column per top group, then other and total; a
  // last row "total" adds up each column.
  void Table(const ReportResult& r) {
    PeriodTable t = MakePeriodTable(r.groups, *r.periods, *r.periodGroups, c_.top);
    std::vector<std::string> head = {ReportFormat::PeriodName(c_.period), "start", "end"};
    head.insert(head.end(), t.names.begin(), t.names.end());
    if (t.hasOther) head.push_back(Unit("other_seconds"));
    head.push_back(Unit("total_seconds"));
    Row(head);
    auto cells = [&](std::vector<std::string> row, const PeriodTable::Row& from) {
      for (Timestamp cell : from.cells) row.push_back(Time(cell));
      if (t.hasOther) row.push_back(Time(from.other));
      row.push_back(Time(from.total));
      Row(row);
    };
    for (const PeriodTable::Row& row : t.rows) {
      cells({ReportFormat::Date(row.period->firstDay), ReportFormat::IsoTime(*c_.clock, row.period->start),
             ReportFormat::IsoTime(*c_.clock, row.period->end)},
            row);
    }
    std::vector<std::string> total = {"total", "", ""};
    if (!t.rows.empty()) {
      total[1] = ReportFormat::IsoTime(*c_.clock, t.rows.front().period->start);
      total[2] = ReportFormat::IsoTime(*c_.clock, t.rows.back().period->end);
    }
    cells(total, t.totals);
  }

  void Row(std::initializer_list<std::string> fields) { Row(std::vector<std::string>(fields)); }
  void Row(const std::vector<std::string>& fields) {
    std::string line;
    bool first = true;
    for (const std::string& f : fields) {
      if (!first) line += ',';
      first = false;
      line += Field(f, c_.rawCsv);
    }
    out_.Write(line + "\r\n");
  }

  ReportContext c_;
  Output& out_;
};

}  // namespace

std::string CsvField(const std::string& text, bool raw) { return Field(text, raw); }

std::unique_ptr<ReportWriter> MakeCsvWriter(const ReportContext& context, Output& out) {
  return std::make_unique<CsvWriter>(context, out);
}
