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
    switch (c_.view) {
      case View::Summary: Row({"kind", "name", "seconds", "share_of_tracked"}); break;
      case View::Periods: break;  // its columns follow from the totals: in Finish
      case View::Timeline: Row({"start", "end", "seconds", "kind", "answer"}); break;
    }
  }

  void OnPiece(const Stretch& s) override {
    Row({ReportFormat::IsoTime(*c_.clock, s.start), ReportFormat::IsoTime(*c_.clock, s.end),
         std::to_string(s.end - s.start), ReportFormat::KindName(s.kind),
         s.kind == Stretch::Kind::Answer ? c_.answers->Text(s.spelling) : ""});
  }

  void Finish(const ReportResult& r) override {
    if (c_.view == View::Summary) {
      const char* kind = ReportFormat::GroupingName(c_);
      for (const GroupTotal& g : r.groups) {
        Row({kind, g.name, std::to_string(g.seconds), ReportFormat::Percent(g.seconds, r.totals.tracked)});
      }
      Row({"tracked", "", std::to_string(r.totals.tracked), r.totals.tracked > 0 ? "100.0" : "0.0"});
      Row({"unanswered", "", std::to_string(r.totals.unanswered), ""});
      Row({"not running", "", std::to_string(r.totals.notRunning), ""});
      if (r.totals.away > 0) Row({"away", "", std::to_string(r.totals.away), ""});
      if (r.totals.paused > 0) Row({"paused", "", std::to_string(r.totals.paused), ""});
    } else if (c_.view == View::Periods) {
      const bool away = r.totals.away > 0, paused = r.totals.paused > 0;
      std::vector<std::string> head = {ReportFormat::PeriodName(c_.period), "start", "end", "tracked_seconds",
                                       "unanswered_seconds", "not_running_seconds"};
      if (away) head.push_back("away_seconds");
      if (paused) head.push_back("paused_seconds");
      head.insert(head.end(), {"most_time_on", "most_time_seconds"});
      Row(head);
      for (const PeriodRow& p : *r.periods) {
        std::vector<std::string> row = {ReportFormat::Date(p.firstDay), ReportFormat::IsoTime(*c_.clock, p.start),
                                        ReportFormat::IsoTime(*c_.clock, p.end), std::to_string(p.totals.tracked),
                                        std::to_string(p.totals.unanswered), std::to_string(p.totals.notRunning)};
        if (away) row.push_back(std::to_string(p.totals.away));
        if (paused) row.push_back(std::to_string(p.totals.paused));
        row.insert(row.end(), {p.topGroup >= 0 ? c_.answers->GroupName(p.topGroup) : "", std::to_string(p.topSeconds)});
        Row(row);
      }
    }
  }

 private:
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
