// JSON through nlohmann-json. The stretches of a timeline are written one by
// one as they come, so a timeline of years needs no more memory than a day.
#include <nlohmann/json.hpp>

#include "report_writer.h"

namespace {

using nlohmann::json;

std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

class JsonWriter : public ReportWriter {
 public:
  JsonWriter(const ReportContext& context, Output& out) : c_(context), out_(out) {}

  bool WantsPieces() const override { return c_.view == View::Timeline; }

  void Begin() override {
    json range = {{"label", c_.range.label}};
    range["from"] = c_.range.from <= ReportRange::kOpenStart ? json(nullptr) : json(ReportFormat::IsoTime(*c_.clock, c_.range.from));
    range["to"] = c_.range.to >= ReportRange::kOpenEnd ? json(nullptr) : json(ReportFormat::IsoTime(*c_.clock, c_.range.to));
    json head = {{"log", c_.logName},
                 {"time_zone", c_.zoneName},
                 {"range", range},
                 {"attribution", c_.rules.backward ? "backward" : "forward"},
                 {"interval_seconds", c_.rules.interval},
                 {"grace_seconds", c_.rules.grace},
                 {"grouping", ReportFormat::GroupingName(c_)}};
    std::string text = Dump(head);
    text.pop_back();  // the closing brace: more members follow
    out_.Write(text);
    if (WantsPieces()) out_.Write(",\"stretches\":[");
  }

  void OnPiece(const Stretch& s) override {
    json item = {{"start", ReportFormat::IsoTime(*c_.clock, s.start)},
                 {"end", ReportFormat::IsoTime(*c_.clock, s.end)},
                 {"seconds", s.end - s.start},
                 {"kind", ReportFormat::KindName(s.kind)}};
    if (s.kind == Stretch::Kind::Answer) item["answer"] = c_.answers->Text(s.spelling);
    out_.Write(std::string(any_ ? "," : "") + "\n" + Dump(item));
    any_ = true;
  }

  void Finish(const ReportResult& r) override {
    if (WantsPieces()) out_.Write("\n]");
    json groups = json::array();
    for (const GroupTotal& g : r.groups) {
      groups.push_back({{"name", g.name},
                        {"seconds", g.seconds},
                        {"share_of_tracked", r.totals.tracked > 0 ? static_cast<double>(g.seconds) / static_cast<double>(r.totals.tracked) : 0.0}});
    }
    json totals = {{"tracked_seconds", r.totals.tracked},
                   {"unanswered_seconds", r.totals.unanswered},
                   {"not_running_seconds", r.totals.notRunning}};
    AddAwayAndPaused(&totals, r.totals, r.totals);
    json tail = {{"totals", totals},
                 {c_.byLog ? "logs" : c_.grouping == Grouping::Category ? "categories" : "answers", groups},
                 {"problem_lines", r.problemLines}};
    std::string text = Dump(tail);
    text[0] = ',';
    text.pop_back();  // the periods follow, one row at a time
    out_.Write(text);
    if (r.periods != nullptr) {
      // Row by row: years of days are thousands of rows, each small.
      out_.Write(",\"periods\":{\"per\":\"" + std::string(ReportFormat::PeriodName(c_.period)) + "\",\"rows\":[");
      bool first = true;
      for (const PeriodRow& p : *r.periods) {
        json row = {{"first_day", ReportFormat::Date(p.firstDay)},
                    {"start", ReportFormat::IsoTime(*c_.clock, p.start)},
                    {"end", ReportFormat::IsoTime(*c_.clock, p.end)},
                    {"tracked_seconds", p.totals.tracked},
                    {"unanswered_seconds", p.totals.unanswered},
                    {"not_running_seconds", p.totals.notRunning}};
        AddAwayAndPaused(&row, p.totals, r.totals);
        if (p.topGroup >= 0) row["most_time_on"] = {{"name", c_.answers->GroupName(p.topGroup)}, {"seconds", p.topSeconds}};
        out_.Write(std::string(first ? "" : ",") + "\n" + Dump(row));
        first = false;
      }
      out_.Write("\n]}");
    }
    out_.Write("}\n");
  }

 private:
  // Members only where the report has such time: `all` is its totals.
  static void AddAwayAndPaused(json* object, const Totals& t, const Totals& all) {
    if (all.away > 0) (*object)["away_seconds"] = t.away;
    if (all.paused > 0) (*object)["paused_seconds"] = t.paused;
  }

  ReportContext c_;
  Output& out_;
  bool any_ = false;
};

}  // namespace

std::unique_ptr<ReportWriter> MakeJsonWriter(const ReportContext& context, Output& out) {
  return std::make_unique<JsonWriter>(context, out);
}
