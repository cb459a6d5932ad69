// CSV after RFC 4180: CR LF line ends, a header line, fields with a comma,
// a double quote or a line break quoted, quotes doubled. One row per total,
// per period or per stretch, in seconds so that a spreadsheet can add them.
#include <vector>

#include "report_writer.h"

namespace {

std::string Field(const std::string& text) {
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
    // The rule a bill was rounded by, as a comment line above the table.
    if (c_.rounding.step > 0) out_.Write("# vek-report: " + ReportFormat::RoundingNote(c_.rounding) + "\r\n");
    switch (c_.view) {
      case View::Summary: Row({"kind", "name", Unit("seconds"), "share_of_tracked"}); break;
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
      const char* kind = c_.grouping == Grouping::Category ? "category" : "answer";
      for (const GroupTotal& g : r.groups) {
        Row({kind, g.name, Time(g.seconds), ReportFormat::Percent(g.seconds, r.totals.tracked)});
      }
      Row({"tracked", "", Time(r.totals.tracked), r.totals.tracked > 0 ? "100.0" : "0.0"});
      Row({"unanswered", "", Time(r.totals.unanswered), ""});
      Row({"not running", "", Time(r.totals.notRunning), ""});
      if (r.totals.away > 0) Row({"away", "", Time(r.totals.away), ""});
      if (r.totals.paused > 0) Row({"paused", "", Time(r.totals.paused), ""});
    } else if (c_.view == View::Periods && c_.table) {
      Table(r);
    } else if (c_.view == View::Periods) {
      const bool away = r.totals.away > 0, paused = r.totals.paused > 0;
      std::vector<std::string> head = {ReportFormat::PeriodName(c_.period), "start", "end", Unit("tracked_seconds"),
                                       Unit("unanswered_seconds"), Unit("not_running_seconds")};
      if (away) head.push_back(Unit("away_seconds"));
      if (paused) head.push_back(Unit("paused_seconds"));
      head.insert(head.end(), {"most_time_on", Unit("most_time_seconds")});
      Row(head);
      for (const PeriodRow& p : *r.periods) {
        std::vector<std::string> row = {ReportFormat::Date(p.firstDay), ReportFormat::IsoTime(*c_.clock, p.start),
                                        ReportFormat::IsoTime(*c_.clock, p.end), Time(p.totals.tracked),
                                        Time(p.totals.unanswered), Time(p.totals.notRunning)};
        if (away) row.push_back(Time(p.totals.away));
        if (paused) row.push_back(Time(p.totals.paused));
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
      line += Field(f);
    }
    out_.Write(line + "\r\n");
  }

  ReportContext c_;
  Output& out_;
};

}  // namespace

std::string CsvField(const std::string& text) { return Field(text); }

std::unique_ptr<ReportWriter> MakeCsvWriter(const ReportContext& context, Output& out) {
  return std::make_unique<CsvWriter>(context, out);
}
