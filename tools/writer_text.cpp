// Aligned text for a terminal or a file. Every answer goes through
// AnswerText::Visible: a log is not allowed to send control sequences to the
// terminal. Colour only when the caller says so (a terminal, no NO_COLOR).
#include <algorithm>

#include "answer_bytes.h"
#include "civil_time.h"
#include "report_writer.h"

namespace {

using ReportFormat::Duration;

constexpr int kWidestName = 48;
constexpr int kBarColumns = 30;

const char* const kBold = "\x1b[1m";
const char* const kDim = "\x1b[2m";
const char* const kBarColour = "\x1b[36m";
const char* const kReset = "\x1b[0m";

// Cut to `columns`, with an ellipsis where it was cut.
std::string Fit(const std::string& text, int columns) {
  if (AnswerText::Width(text) <= columns) return text;
  return std::string(AnswerText::FitColumns(text, columns - 1)) + "\u2026";
}

std::string PadRight(const std::string& text, int columns) {
  int width = AnswerText::Width(text);
  return width >= columns ? text : text + std::string(static_cast<std::size_t>(columns - width), ' ');
}

std::string PadLeft(const std::string& text, int columns) {
  int width = AnswerText::Width(text);
  return width >= columns ? text : std::string(static_cast<std::size_t>(columns - width), ' ') + text;
}

// A bar in eighths of a column.
std::string Bar(Timestamp part, Timestamp whole) {
  static const char* const kEighths[] = {"", "\u258F", "\u258E", "\u258D", "\u258C", "\u258B", "\u258A", "\u2589"};
  if (whole <= 0) return "";
  long eighths = static_cast<long>(static_cast<double>(part) / static_cast<double>(whole) * kBarColumns * 8 + 0.5);
  std::string bar;
  for (long i = 0; i < eighths / 8; ++i) bar += "\u2588";
  bar += kEighths[eighths % 8];
  return bar;
}

class TextWriter : public ReportWriter {
 public:
  TextWriter(const ReportContext& context, Output& out) : c_(context), out_(out) {}

  bool WantsPieces() const override { return c_.view == View::Timeline; }

  void Begin() override {
    Put(Style(kBold) + "VEK report: " + AnswerText::Visible(c_.range.label) + Style(kReset) + "\n");
    Put("log " + AnswerText::Visible(c_.logName) + ", times in " + AnswerText::Visible(c_.zoneName) + "\n");
    Put("an answer counts " + std::string(c_.rules.backward ? "back to the previous record" : "until the next record") +
        ", at most " + Duration(c_.rules.interval + c_.rules.grace, false) + " (interval " +
        Duration(c_.rules.interval, false) + " and grace " + Duration(c_.rules.grace, false) + ")\n\n");
  }

  void OnPiece(const Stretch& s) override {
    std::int64_t local = c_.clock->ToLocal(s.start);
    std::int64_t day = CivilTime::FloorDiv(local, CivilTime::kDay);
    if (!anyDay_ || day != day_) {
      Put(std::string(anyDay_ ? "\n" : "") + Style(kBold) + ReportFormat::DayLabel(day) + Style(kReset) + "\n");
      anyDay_ = true;
      day_ = day;
    }
    std::string name;
    if (s.kind == Stretch::Kind::Answer) {
      name = AnswerText::Visible(GroupLabel(c_.answers->Text(s.spelling)));
    } else {
      name = Style(kDim) + "(" + ReportFormat::KindName(s.kind) + ")" + Style(kReset);
    }
    Put("  " + ClockOf(s.start) + "  " + ClockOf(s.end) + "  " + PadLeft(Duration(s.end - s.start, true), 9) +
        "  " + name + "\n");
  }

  void Finish(const ReportResult& r) override {
    switch (c_.view) {
      case View::Summary: Summary(r); break;
      case View::Periods: Periods(r); break;
      case View::Timeline:
        Put("\n");
        TotalLines(r.totals, 30);
        break;
    }
  }

 private:
  std::string Style(const char* code) const { return c_.colour ? code : ""; }
  void Put(const std::string& text) { out_.Write(text); }

  // The clock time within its day; the end of a day's last piece is 24:00.
  std::string ClockOf(Timestamp t) {
    std::int64_t local = c_.clock->ToLocal(t);
    std::int64_t rest = local - CivilTime::FloorDiv(local, CivilTime::kDay) * CivilTime::kDay;
    if (rest == 0 && anyDay_ && CivilTime::FloorDiv(local, CivilTime::kDay) != day_) rest = CivilTime::kDay;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(rest / 3600),
                  static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
    return text;
  }

  void TotalLines(const Totals& t, int nameColumns) {
    Put(PadRight("Tracked", nameColumns) + "  " + PadLeft(Duration(t.tracked, false), 8) + "\n");
    Put(Style(kDim) + PadRight("Unanswered", nameColumns) + "  " + PadLeft(Duration(t.unanswered, false), 8) +
        Style(kReset) + "\n");
    Put(Style(kDim) + PadRight("Not running", nameColumns) + "  " + PadLeft(Duration(t.notRunning, false), 8) +
        Style(kReset) + "\n");
    if (t.away > 0) {
      Put(Style(kDim) + PadRight("Away", nameColumns) + "  " + PadLeft(Duration(t.away, false), 8) + Style(kReset) + "\n");
    }
    if (t.paused > 0) {
      Put(Style(kDim) + PadRight("Paused", nameColumns) + "  " + PadLeft(Duration(t.paused, false), 8) + Style(kReset) +
          "\n");
    }
  }

  // A period's away and paused columns, where the report has such time.
  std::string MoreColumns(const Totals& t, const Totals& all) {
    std::string more;
    if (all.away > 0) more += "  " + PadLeft(Duration(t.away, false), 8);
    if (all.paused > 0) more += "  " + PadLeft(Duration(t.paused, false), 8);
    return more;
  }

  void Summary(const ReportResult& r) {
    std::string heading = ReportFormat::GroupingName(c_);
    heading[0] = static_cast<char>(heading[0] - 'a' + 'A');
    int columns = AnswerText::Width(heading);
    std::vector<std::string> names;
    for (const GroupTotal& g : r.groups) {
      names.push_back(Fit(AnswerText::Visible(GroupLabel(g.name)), kWidestName));
      columns = std::max(columns, AnswerText::Width(names.back()));
    }
    columns = std::max(columns, 11);  // "Not running"
    Put(Style(kBold) + PadRight(heading, columns) + "  " + PadLeft("Time", 8) + "  " + PadLeft("Share", 6) +
        Style(kReset) + "\n");
    for (std::size_t i = 0; i < r.groups.size(); ++i) {
      const GroupTotal& g = r.groups[i];
      Put(PadRight(names[i], columns) + "  " + PadLeft(Duration(g.seconds, false), 8) + "  " +
          PadLeft(ReportFormat::Percent(g.seconds, r.totals.tracked) + "%", 6) + "  " + Style(kBarColour) +
          Bar(g.seconds, r.totals.tracked) + Style(kReset) + "\n");
    }
    Put(std::string(static_cast<std::size_t>(columns + 18), '-') + "\n");
    TotalLines(r.totals, columns);
  }

  void Periods(const ReportResult& r) {
    std::string heading = ReportFormat::PeriodName(c_.period);
    heading[0] = static_cast<char>(heading[0] - 'a' + 'A');
    int columns = 15;
    std::string more;
    if (r.totals.away > 0) more += "  " + PadLeft("Away", 8);
    if (r.totals.paused > 0) more += "  " + PadLeft("Paused", 8);
    Put(Style(kBold) + PadRight(heading, columns) + "  " + PadLeft("Tracked", 8) + "  " + PadLeft("Unanswered", 10) +
        "  " + PadLeft("Not running", 11) + more + "  Most time on" + Style(kReset) + "\n");
    for (const PeriodRow& row : *r.periods) {
      std::string top;
      if (row.topGroup >= 0) {
        top = Fit(AnswerText::Visible(GroupLabel(c_.answers->GroupName(row.topGroup))), kWidestName) +
              " (" + Duration(row.topSeconds, false) + ")";
      }
      Put(PadRight(ReportFormat::PeriodLabel(c_.period, row.firstDay), columns) + "  " +
          PadLeft(Duration(row.totals.tracked, false), 8) + "  " + PadLeft(Duration(row.totals.unanswered, false), 10) +
          "  " + PadLeft(Duration(row.totals.notRunning, false), 11) + MoreColumns(row.totals, r.totals) + "  " + top +
          "\n");
    }
    Put(Style(kBold) + PadRight("Total", columns) + "  " + PadLeft(Duration(r.totals.tracked, false), 8) + "  " +
        PadLeft(Duration(r.totals.unanswered, false), 10) + "  " + PadLeft(Duration(r.totals.notRunning, false), 11) +
        MoreColumns(r.totals, r.totals) + Style(kReset) + "\n");
  }

  ReportContext c_;
  Output& out_;
  bool anyDay_ = false;
  std::int64_t day_ = 0;
};

}  // namespace

std::unique_ptr<ReportWriter> MakeTextWriter(const ReportContext& context, Output& out) {
  return std::make_unique<TextWriter>(context, out);
}
