// One self-contained HTML page: a day-by-day chart of the stretches (inline
// SVG, one row per day, x = real seconds since the day's start), the totals
// as bars, and the tables. No script, font or file outside the page; its
// content security policy forbids scripts altogether, and every text from
// the log is escaped, so nothing in a log can run or add markup.
//
// The chart is written while the log is read; the totals follow at the end.
#include <cinttypes>
#include <cstdio>

#include "report_writer.h"

namespace {

using ReportFormat::Duration;

constexpr int kColours = 12;
// Away and paused time come with their colours on the elements themselves:
// the style sheet stays as it was for a log without them.
const char* const kAwayColour = "#e2d3b3";
const char* const kPausedColour = "#c6d7ea";

std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        // Controls have no business in a page (and some are not allowed).
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
          out += "\xEF\xBF\xBD";
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string Number(Timestamp n) { return std::to_string(n); }

const char* const kStyle = R"(
:root { --ink: #1d2330; --muted: #5f6b7a; --rule: #d5dbe3; --off: #eef1f5; --unanswered: #b8c0cc; }
* { box-sizing: border-box; }
body { font: 15px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, Helvetica, Arial, sans-serif;
       color: var(--ink); margin: 1.5rem auto; max-width: 1100px; padding: 0 1rem; }
h1 { font-size: 1.5rem; margin: 0 0 .25rem; }
h2 { font-size: 1.1rem; margin: 1.8rem 0 .6rem; border-bottom: 1px solid var(--rule); padding-bottom: .2rem; }
.meta { color: var(--muted); margin: .1rem 0; }
.legend { display: flex; flex-wrap: wrap; gap: .3rem 1rem; margin: .4rem 0 .8rem; padding: 0; list-style: none; }
.legend li { white-space: nowrap; }
.swatch { display: inline-block; width: .8em; height: .8em; border-radius: 2px; margin-right: .35em; vertical-align: -0.05em; }
.day { display: grid; grid-template-columns: 9.5em 1fr; align-items: center; gap: .6rem; margin: 2px 0; }
.day .date { font-variant-numeric: tabular-nums; color: var(--muted); white-space: nowrap; }
.day svg { width: 100%; height: 18px; display: block; background: repeating-linear-gradient(90deg, transparent 0 calc(25% - 1px), var(--rule) calc(25% - 1px) 25%); }
.axis { display: grid; grid-template-columns: 9.5em 1fr; gap: .6rem; color: var(--muted); font-size: .8rem; }
.axis .hours { display: flex; justify-content: space-between; }
table { border-collapse: collapse; width: 100%; font-variant-numeric: tabular-nums; }
th, td { text-align: left; padding: .25rem .5rem; border-bottom: 1px solid var(--rule); vertical-align: middle; }
td.num, th.num { text-align: right; white-space: nowrap; }
td.bar { width: 40%; }
td.bar svg { width: 100%; height: 12px; display: block; }
tfoot th, tfoot td { border-bottom: none; color: var(--muted); }
tfoot tr.tracked th, tfoot tr.tracked td { color: var(--ink); font-weight: 600; border-top: 2px solid var(--rule); }
.scroll { overflow-x: auto; }
.name { overflow-wrap: anywhere; }
rect.unanswered, .swatch.unanswered { fill: var(--unanswered); background: var(--unanswered); }
rect.off, .swatch.off { fill: var(--off); background: var(--off); }
.g0{fill:#4e79a7;background:#4e79a7}.g1{fill:#f28e2b;background:#f28e2b}.g2{fill:#59a14f;background:#59a14f}
.g3{fill:#e15759;background:#e15759}.g4{fill:#76b7b2;background:#76b7b2}.g5{fill:#edc948;background:#edc948}
.g6{fill:#b07aa1;background:#b07aa1}.g7{fill:#ff9da7;background:#ff9da7}.g8{fill:#9c755f;background:#9c755f}
.g9{fill:#2f6690;background:#2f6690}.g10{fill:#8cd17d;background:#8cd17d}.g11{fill:#d37295;background:#d37295}
@media (max-width: 640px) {
  .day, .axis { grid-template-columns: 1fr; gap: 0; }
  .axis .label { display: none; }
  td.bar { display: none; }
}
@media print {
  body { margin: 0; max-width: none; font-size: 11pt; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  .day { break-inside: avoid; }
  h2 { break-after: avoid; }
}
)";

class HtmlWriter : public ReportWriter {
 public:
  HtmlWriter(const ReportContext& context, Output& out)
      : c_(context), out_(out), days_(*context.clock, ReportRange::Period::Day, 1) {}

  bool WantsPieces() const override { return true; }
  bool WantsDays() const override { return true; }

  void Begin() override {
    Put("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
        "<title>VEK report: " + Escape(c_.range.label) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n");
    Put("<header>\n<h1>Where the time went</h1>\n<p class=\"meta\">" + Escape(c_.range.label) + "</p>\n");
    Put("<p class=\"meta\">Log " + Escape(c_.logName) + ", times in " + Escape(c_.zoneName) + "; an answer counts " +
        (c_.rules.backward ? "back to the previous record" : "until the next record") + ", at most " +
        Duration(c_.rules.interval + c_.rules.grace, false) + ".</p>\n</header>\n");
    Put("<section id=\"chart\">\n<h2>Day by day</h2>\n"
        "<div class=\"axis\" aria-hidden=\"true\"><span class=\"label\"></span><span class=\"hours\">"
        "<span>0:00</span><span>6:00</span><span>12:00</span><span>18:00</span><span>24:00</span></span></div>\n");
  }

  void OnPiece(const Stretch& s) override {
    const ReportRange::Calendar::Bounds& day = days_.Holding(s.start);
    if (!inDay_ || day.firstDay != dayFirst_) {
      CloseDay();
      inDay_ = true;
      dayFirst_ = day.firstDay;
      dayStart_ = day.start;
      Put("<div class=\"day\" data-day=\"" + ReportFormat::Date(day.firstDay) + "\" data-length=\"" +
          Number(day.end - day.start) + "\"><span class=\"date\">" + ReportFormat::DayLabel(day.firstDay) +
          "</span><svg viewBox=\"0 0 " + Number(day.end - day.start) +
          " 10\" preserveAspectRatio=\"none\" role=\"img\" aria-label=\"" + ReportFormat::DayLabel(day.firstDay) +
          "\">");
    }
    std::string cls, group, label, fill;
    switch (s.kind) {
      case Stretch::Kind::Answer: {
        int g = c_.answers->GroupOf(s.spelling);
        cls = "g" + std::to_string(g % kColours);
        group = " data-group=\"" + std::to_string(g) + "\"";
        label = GroupLabel(c_.answers->Text(s.spelling));
        break;
      }
      case Stretch::Kind::Unanswered: cls = "unanswered", label = "(unanswered)"; break;
      case Stretch::Kind::NotRunning: cls = "off", label = "(not running)"; break;
      case Stretch::Kind::Away: cls = "away", label = "(away)", fill = Fill(kAwayColour); break;
      case Stretch::Kind::Paused: cls = "paused", label = "(paused)", fill = Fill(kPausedColour); break;
    }
    Put("<rect class=\"" + cls + "\" data-kind=\"" + ReportFormat::KindName(s.kind) + "\"" + group + fill + " x=\"" +
        Number(s.start - dayStart_) + "\" width=\"" + Number(s.end - s.start) + "\" height=\"10\"><title>" +
        Escape(label) + ", " + ReportFormat::LocalTime(*c_.clock, s.start).substr(11) + " to " +
        ReportFormat::LocalTime(*c_.clock, s.end).substr(11) + " (" + Duration(s.end - s.start, true) +
        ")</title></rect>");
  }

  void Finish(const ReportResult& r) override {
    CloseDay();
    Legend(r);
    Put("</section>\n");
    Totals(r);
    Periods("days", "Per day", ReportRange::Period::Day, *r.days, r.totals);
    if (r.periods != nullptr && c_.period != ReportRange::Period::Day) {
      Periods("periods", c_.period == ReportRange::Period::Week ? "Per week" : "Per month", c_.period, *r.periods,
              r.totals);
    }
    Put("</body>\n</html>\n");
  }

 private:
  void Put(const std::string& text) { out_.Write(text); }

  void CloseDay() {
    if (inDay_) Put("</svg></div>\n");
    inDay_ = false;
  }

  std::string Swatch(const std::string& cls) { return "<span class=\"swatch " + cls + "\"></span>"; }
  static std::string Fill(const char* colour) { return std::string(" fill=\"") + colour + "\""; }
  std::string ColourSwatch(const char* cls, const char* colour) {
    return std::string("<span class=\"swatch ") + cls + "\" style=\"background:" + colour + "\"></span>";
  }

  void Legend(const ReportResult& r) {
    Put("<ul class=\"legend\">");
    for (const GroupTotal& g : r.groups) {
      Put("<li>" + Swatch("g" + std::to_string(g.group % kColours)) + "<span class=\"name\">" +
          Escape(GroupLabel(g.name)) + "</span></li>");
    }
    Put("<li>" + Swatch("unanswered") + "unanswered</li><li>" + Swatch("off") + "not running</li>");
    if (r.totals.away > 0) Put("<li>" + ColourSwatch("away", kAwayColour) + "away</li>");
    if (r.totals.paused > 0) Put("<li>" + ColourSwatch("paused", kPausedColour) + "paused</li>");
    Put("</ul>\n");
  }

  void Totals(const ReportResult& r) {
    std::string heading = ReportFormat::GroupingName(c_);
    heading[0] = static_cast<char>(heading[0] - 'a' + 'A');
    Put(std::string("<section id=\"totals\">\n<h2>Totals</h2>\n<div class=\"scroll\"><table class=\"totals\">\n") +
        "<thead><tr><th>" + heading +
        "</th><th class=\"num\">Time</th><th class=\"num\">Share</th><th class=\"bar\"><span hidden>Bar</span></th></tr></thead>\n<tbody>\n");
    for (const GroupTotal& g : r.groups) {
      std::string share = ReportFormat::Percent(g.seconds, r.totals.tracked);
      long width = r.totals.tracked > 0
                       ? static_cast<long>(1000.0 * static_cast<double>(g.seconds) / static_cast<double>(r.totals.tracked) + 0.5)
                       : 0;
      std::string cls = "g" + std::to_string(g.group % kColours);
      Put("<tr data-group=\"" + std::to_string(g.group) + "\" data-seconds=\"" + Number(g.seconds) +
          "\"><td class=\"name\">" + Swatch(cls) + Escape(GroupLabel(g.name)) + "</td><td class=\"num time\">" +
          Duration(g.seconds, false) + "</td><td class=\"num share\">" + share +
          "%</td><td class=\"bar\"><svg viewBox=\"0 0 1000 10\" preserveAspectRatio=\"none\" aria-hidden=\"true\"><rect class=\"" +
          cls + "\" width=\"" + std::to_string(width) + "\" height=\"10\"/></svg></td></tr>\n");
    }
    Put("</tbody>\n<tfoot>\n");
    TotalRow("tracked", "Tracked", r.totals.tracked);
    TotalRow("unanswered", "Unanswered", r.totals.unanswered);
    TotalRow("not running", "Not running", r.totals.notRunning);
    if (r.totals.away > 0) TotalRow("away", "Away", r.totals.away);
    if (r.totals.paused > 0) TotalRow("paused", "Paused", r.totals.paused);
    Put("</tfoot>\n</table></div>\n</section>\n");
  }

  void TotalRow(const char* kind, const char* label, Timestamp seconds) {
    Put(std::string("<tr class=\"") + (std::string(kind) == "tracked" ? "tracked" : "rest") + "\" data-kind=\"" + kind +
        "\" data-seconds=\"" + Number(seconds) + "\"><th>" + label + "</th><td class=\"num time\">" +
        Duration(seconds, false) + "</td><td></td><td class=\"bar\"></td></tr>\n");
  }

  void Periods(const char* id, const char* title, ReportRange::Period period, const std::vector<PeriodRow>& rows,
               const ::Totals& all) {
    const bool away = all.away > 0, paused = all.paused > 0;
    Put(std::string("<section id=\"") + id + "\">\n<h2>" + title + "</h2>\n<div class=\"scroll\"><table class=\"periods\">\n" +
        "<thead><tr><th>" + (period == ReportRange::Period::Day ? "Day" : period == ReportRange::Period::Week ? "Week" : "Month") +
        "</th><th class=\"num\">Tracked</th><th class=\"num\">Unanswered</th><th class=\"num\">Not running</th>" +
        (away ? "<th class=\"num\">Away</th>" : "") + (paused ? "<th class=\"num\">Paused</th>" : "") +
        "<th>Most time on</th></tr></thead>\n<tbody>\n");
    for (const PeriodRow& p : rows) {
      std::string top;
      if (p.topGroup >= 0) {
        top = Escape(GroupLabel(c_.answers->GroupName(p.topGroup))) + " (" + Duration(p.topSeconds, false) + ")";
      }
      Put("<tr data-first-day=\"" + ReportFormat::Date(p.firstDay) + "\" data-tracked=\"" + Number(p.totals.tracked) +
          "\" data-unanswered=\"" + Number(p.totals.unanswered) + "\" data-not-running=\"" + Number(p.totals.notRunning) +
          "\"" + (away ? " data-away=\"" + Number(p.totals.away) + "\"" : "") +
          (paused ? " data-paused=\"" + Number(p.totals.paused) + "\"" : "") + "><td>" +
          ReportFormat::PeriodLabel(period, p.firstDay) + "</td><td class=\"num\">" + Duration(p.totals.tracked, false) +
          "</td><td class=\"num\">" + Duration(p.totals.unanswered, false) + "</td><td class=\"num\">" +
          Duration(p.totals.notRunning, false) + "</td>" +
          (away ? "<td class=\"num\">" + Duration(p.totals.away, false) + "</td>" : "") +
          (paused ? "<td class=\"num\">" + Duration(p.totals.paused, false) + "</td>" : "") + "<td class=\"name\">" +
          top + "</td></tr>\n");
    }
    Put("</tbody>\n</table></div>\n</section>\n");
  }

  ReportContext c_;
  Output& out_;
  ReportRange::Calendar days_;
  bool inDay_ = false;
  std::int64_t dayFirst_ = 0;
  Timestamp dayStart_ = 0;
};

}  // namespace

std::string HtmlEscape(const std::string& text) { return Escape(text); }

std::unique_ptr<ReportWriter> MakeHtmlWriter(const ReportContext& context, Output& out) {
  return std::make_unique<HtmlWriter>(context, out);
}
