// Aligned text for a terminal or a file. Every answer goes through
// AnswerText::Visible: a log is not allowed to send control sequences to the
// terminal. Colour only when the caller says so (a terminal, no NO_COLOR).
#include <algorithm>

#include "answer_bytes.h"
#include "civil_time.h"
#include "report_writer.h"

namespace {

using ReportFormat::Duration;

// Summary and Periods cap names here, while the timeline has no such cap and gives a name whatever
// room is left on the line.
constexpr int kWidestName = 48;
constexpr int kBarColumns = 30;
// However narrow the terminal, names keep this much and bars this much;
// names give way while the bar has more than kBarGivesWay.
constexpr int kNarrowestName = 8;
constexpr int kBarGivesWay = 10;
constexpr int kNarrowestBar = 5;

// These sequences take no columns on screen, so they are put around text that is already padded
// and never inside a string that is measured with AnswerText::Width.
const char* const kBold = "\x1b[1m";
const char* const kDim = "\x1b[2m";
const char* const kBarColour = "\x1b[36m";
const char* const kReset = "\x1b[0m";

// Cut to `columns`, with an ellipsis where it was cut.
std::string Fit(const std::string& text, int columns) {
  if (AnswerText::Width(text) <= columns) return text;
  // One column is kept back for the ellipsis: cut to 8 columns, a longer text keeps at most 7 of
  // its own.
  return std::string(AnswerText::FitColumns(text, columns - 1)) + "\u2026";
}

std::string PadRight(const std::string& text, int columns) {
  // The width is in screen columns, not bytes, so names with accents or wide characters still line
  // up. Text that is too wide comes back uncut, which also keeps columns - width from going
  // negative before the cast to size_t.
  int width = AnswerText::Width(text);
  return width >= columns ? text : text + std::string(static_cast<std::size_t>(columns - width), ' ');
}

std::string PadLeft(const std::string& text, int columns) {
  int width = AnswerText::Width(text);
  return width >= columns ? text : std::string(static_cast<std::size_t>(columns - width), ' ') + text;
}

// Pieces of prose on lines of at most `columns`, broken between pieces; a
// piece wider than that alone is broken between its words.
std::string Wrap(const std::vector<std::string>& pieces, int columns) {
  // This works in two passes: first the pieces that are too wide are split into words, then all
  // parts are joined greedily into lines. A single word wider than `columns` is not cut and gets a
  // line to itself.
  std::vector<std::string> parts;
  for (const std::string& piece : pieces) {
    if (AnswerText::Width(piece) <= columns) {
      parts.push_back(piece);
      continue;
    }
    for (std::size_t from = 0; from < piece.size();) {
      std::size_t space = piece.find(' ', from);
      // The last word has no space after it. Taking the end of the piece instead puts `from` past
      // the size, which ends the loop.
      if (space == std::string::npos) space = piece.size();
      parts.push_back(piece.substr(from, space - from));
      from = space + 1;
    }
  }
  std::string out, line;
  for (const std::string& part : parts) {
    // The 1 is the space that would join the part to the line. An empty line takes any part,
    // however wide, so no blank line is put before a part that is too wide.
    if (!line.empty() && AnswerText::Width(line) + 1 + AnswerText::Width(part) > columns) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + part;
  }
  return out + line + "\n";
}

// A bar in eighths of a column; a whole is `columns` wide.
std::string Bar(Timestamp part, Timestamp whole, int columns) {
  static const char* const kEighths[] = {"", "\u258F", "\u258E", "\u258D", "\u258C", "\u258B", "\u258A", "\u2589"};
  // With no time at all there is nothing to divide by, so the bar is empty.
  if (whole <= 0) return "";
  // Rounded to the nearest eighth. For 1800 of 7200 seconds in 30 columns: 0.25 * 30 * 8 = 60
  // eighths, so 7 full blocks and kEighths[4], a half block. A share below half an eighth draws
  // nothing.
  long eighths = static_cast<long>(static_cast<double>(part) / static_cast<double>(whole) * columns * 8 + 0.5);
  std::string bar;
  for (long i = 0; i < eighths / 8; ++i) bar += "\u2588";
  bar += kEighths[eighths % 8];
  return bar;
}

// Begin writes the header in every view. In the timeline OnPiece then writes a line per stretch
// and Finish adds only the totals; in the other views the whole body is written by Finish from the
// result. day_, anyDay_ and offsets_ carry the current day from one OnPiece call to the next and
// are read by ClockOf.
class TextWriter : public ReportWriter {
 public:
  TextWriter(const ReportContext& context, Output& out) : c_(context), out_(out) {}

  bool WantsPieces() const override { return c_.view == View::Timeline; }

  void Begin() override {
    Put(Style(kBold) + "VEK report: " + AnswerText::Visible(c_.range.label) + Style(kReset) + "\n");
    // Each string is one piece, so a narrow terminal breaks the line between the log and the zone
    // before it breaks inside either. Wrap adds the final newline.
    Put(Wrap({"log " + AnswerText::Visible(c_.logName) + ",", "times in " + AnswerText::Visible(c_.zoneName)},
             c_.columns));
    // The most an answer can count is the sum of interval and grace. The calls name
    // ReportFormat::Duration in full because the class's own Duration would pass on
    // c_.decimalHours.
    Put(Wrap({std::string("an answer counts ") +
                  (c_.rules.backward ? "back to the previous record," : "until the next record,"),
              "at most " + ReportFormat::Duration(c_.rules.interval + c_.rules.grace, false),
              "(interval " + ReportFormat::Duration(c_.rules.interval, false) + " and grace " +
                  ReportFormat::Duration(c_.rules.grace, false) + ")"},
             c_.columns) +
        ViewLines() + (c_.rounding.step > 0 ? ReportFormat::RoundingNote(c_.rounding) + "\n" : "") + "\n");
  }

  void OnPiece(const Stretch& s) override {
    // A stretch belongs to the day its start falls in, counted from dayStartsAt, and is not split
    // here if it runs on. Headings appear when the day changes, so stretches must come in order of
    // time for a day to have one heading.
    std::int64_t day = ReportRange::DayOf(*c_.clock, s.start, c_.dayStartsAt);
    if (!anyDay_ || day != day_) {
      Put(std::string(anyDay_ ? "\n" : "") + Style(kBold) + ReportFormat::DayLabel(day) + Style(kReset) + "\n");
      anyDay_ = true;
      day_ = day;
      // On the day of a change of offset a clock time may come twice (the
      // autumn hour): that day's times carry their offset.
      Timestamp dayStart = c_.clock->ToInstant(day * CivilTime::kDay + c_.dayStartsAt, ReportRange::kOpenStart);
      // The last second of the day is nextDay - 1. A change of offset exactly at nextDay therefore
      // counts for the next day and not for this one.
      Timestamp nextDay = c_.clock->ToInstant((day + 1) * CivilTime::kDay + c_.dayStartsAt, ReportRange::kOpenStart);
      offsets_ = c_.clock->OffsetAt(dayStart) != c_.clock->OffsetAt(nextDay - 1);
    }
    // ClockOf reads day_ and offsets_, so this must come after the heading block has set them for
    // this stretch's day.
    std::string times = "  " + ClockOf(s.start, false) + "  " + ClockOf(s.end, true) + "  " +
                        PadLeft(Duration(s.end - s.start, true), 9) + "  ";
    std::string name;
    if (s.kind == Stretch::Kind::Answer) {
      // Without offsets `times` is normally 33 columns wide, which leaves 47 for the name on 80
      // columns; offsets such as "+02" on both times take 6 more. On a very narrow terminal the
      // name keeps kNarrowestName and the line runs over.
      int room = std::max(kNarrowestName, c_.columns - AnswerText::Width(times));
      name = Fit(AnswerText::Visible(GroupLabel(c_.answers->Text(s.spelling))), room);
    } else {
      name = Style(kDim) + "(" + ReportFormat::KindName(s.kind) + ")" + Style(kReset);
    }
    Put(times + name + "\n");
  }

  void Finish(const ReportResult& r) override {
    switch (c_.view) {
      case View::Summary: Summary(r); break;
      // Both dereference r.periods, and Table r.periodGroups too, so a result for this view must
      // carry them.
      case View::Periods: c_.table ? Table(r) : Periods(r); break;
      case View::Timeline:
        Put("\n");
        TotalLines(r.totals, 30);
        break;
    }
  }

 private:
  // Without colour this is an empty string, so callers can add styles without asking whether
  // colour is on.
  std::string Style(const char* code) const { return c_.colour ? code : ""; }
  // Every duration shown, as clock or as decimal hours.
  std::string Duration(Timestamp seconds, bool withSeconds) const {
    return ReportFormat::Duration(seconds, withSeconds, c_.decimalHours);
  }
  void Put(const std::string& text) { out_.Write(text); }

  // The clock time within its day; a piece ending at the midnight after
  // its day's date ends at 24:00.
  std::string ClockOf(Timestamp t, bool end) {
    std::int64_t local = c_.clock->ToLocal(t);
    // FloorDiv rounds down, so the rest of the day is not negative even for a local time before
    // the epoch.
    std::int64_t rest = local - CivilTime::FloorDiv(local, CivilTime::kDay) * CivilTime::kDay;
    // Setting rest to a whole day makes the division below print 24:00:00. A stretch from 23:00 to
    // midnight thus reads 23:00:00 to 24:00:00 and does not seem to end before it starts.
    if (end && rest == 0 && anyDay_ && CivilTime::FloorDiv(local, CivilTime::kDay) != day_) rest = CivilTime::kDay;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(rest / 3600),
                  static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
    if (!offsets_) return text;
    // "+02", or "+05:30" where the offset is not whole hours.
    int offset = c_.clock->OffsetAt(t);
    // The sign is printed apart, as division and remainder of a negative offset would both be
    // negative. For -12600 seconds, a is 12600 and the mark is "-03:30".
    int a = offset < 0 ? -offset : offset;
    char mark[16];
    if (a % 3600 == 0) {
      std::snprintf(mark, sizeof mark, "%c%02d", offset < 0 ? '-' : '+', a / 3600);
    } else {
      std::snprintf(mark, sizeof mark, "%c%02d:%02d", offset < 0 ? '-' : '+', a / 3600, a / 60 % 60);
    }
    return std::string(text) + mark;
  }

  void TotalLines(const Totals& t, int nameColumns) {
    // The caller gives the width of the name column, so that in the summary these times stand
    // right under those of the groups.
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
    // Unlike away and paused, this line depends on the filter and not on the amount: under a
    // filter it is shown even when the time is zero.
    if (!c_.match.empty()) {
      Put(Style(kDim) + PadRight("Not matching", nameColumns) + "  " + PadLeft(Duration(t.unmatched, false), 8) +
          Style(kReset) + "\n");
    }
  }

  // The header's lines of the views, where they are used.
  std::string ViewLines() const {
    std::string lines;
    if (!c_.match.empty()) lines += "only " + AnswerText::Visible(ReportFormat::FilterText(c_)) + "\n";
    if (c_.dayStartsAt != 0) lines += "days start at " + ReportViews::ClockText(c_.dayStartsAt) + "\n";
    return lines;
  }

  // Each target of the range: its time, what is done and what is left or over.
  void TargetLines(const ReportResult& r, int nameColumns) {
    for (const ReportFormat::TargetLine& line : ReportFormat::SummaryTargets(c_, r)) {
      const ReportViews::Progress& p = line.progress;
      Put("\n" + PadRight("Target", nameColumns) + "  " + PadLeft(Duration(p.target, false), 8) + "  " +
          Duration(line.each, false) + " a " + (std::string(line.per) == "day" ? "working day" : "week") + "\n");
      Put(PadRight("Done", nameColumns) + "  " + PadLeft(Duration(p.done, false), 8) + "\n");
      // One line serves both cases: "Over" once more is done than the target, otherwise "Left".
      Put(PadRight(p.over() > 0 ? "Over" : "Left", nameColumns) + "  " +
          PadLeft(Duration(p.over() > 0 ? p.over() : p.left(), false), 8) + "\n");
    }
  }

  // A period's columns of the views, where they are used.
  std::string ViewColumns(const Totals& t, const ReportViews::Progress* p) {
    // The order and widths here must match the headings Periods puts into `more`: first the
    // unmatched time, then target, left and over. A null `p` means that the report has no targets.
    std::string more;
    if (!c_.match.empty()) more += "  " + PadLeft(Duration(t.unmatched, false), 12);
    if (p != nullptr) {
      more += "  " + PadLeft(Duration(p->target, false), 8) + "  " + PadLeft(Duration(p->left(), false), 8) + "  " +
              PadLeft(Duration(p->over(), false), 8);
    }
    return more;
  }

  // A period's away and paused columns, where the report has such time.
  std::string MoreColumns(const Totals& t, const Totals& all) {
    std::string more;
    // The report's totals decide whether the column exists, not the row's own. A row without away
    // time still fills its cell, and the columns after it stay aligned.
    if (all.away > 0) more += "  " + PadLeft(Duration(t.away, false), 8);
    if (all.paused > 0) more += "  " + PadLeft(Duration(t.paused, false), 8);
    return more;
  }

  void Summary(const ReportResult& r) {
    std::string heading = ReportFormat::GroupingName(c_);
    // This expects a name that starts with a lower-case ASCII letter.
    heading[0] = static_cast<char>(heading[0] - 'a' + 'A');
    // The name, "  " time (8), "  " share (6), "  " and the bar: the bar
    // gives way down to kBarGivesWay, then the names down to kNarrowestName,
    // then the bar again.
    const int fixed = 2 + 8 + 2 + 6 + 2;
    // `fixed` is 20. On 80 columns names may take min(48, 50) = 48; on 60 columns 30; on 30
    // columns the sum gives 0 and kNarrowestName holds.
    const int widest = std::max(kNarrowestName, std::min(kWidestName, c_.columns - fixed - kBarGivesWay));
    int columns = AnswerText::Width(heading);
    std::vector<std::string> names;
    for (const GroupTotal& g : r.groups) {
      names.push_back(Fit(AnswerText::Visible(GroupLabel(g.name)), widest));
      columns = std::max(columns, AnswerText::Width(names.back()));
    }
    columns = std::max(columns, c_.match.empty() ? 11 : 12);  // "Not running", "Not matching"
    // The bar gets what the names really used leave over. On 80 columns, names of 20 leave 40,
    // capped to 30, and names of 48 leave 12.
    const int bar = std::max(kNarrowestBar, std::min(kBarColumns, c_.columns - fixed - columns));
    Put(Style(kBold) + PadRight(heading, columns) + "  " + PadLeft("Time", 8) + "  " + PadLeft("Share", 6) +
        Style(kReset) + "\n");
    for (std::size_t i = 0; i < r.groups.size(); ++i) {
      const GroupTotal& g = r.groups[i];
      // Share and bar are both measured against the tracked time, so a full bar means all of it
      // and not the largest group.
      Put(PadRight(names[i], columns) + "  " + PadLeft(Duration(g.seconds, false), 8) + "  " +
          PadLeft(ReportFormat::Percent(g.seconds, r.totals.tracked) + "%", 6) + "  " + Style(kBarColour) +
          Bar(g.seconds, r.totals.tracked, bar) + Style(kReset) + "\n");
    }
    // 18 is the time and share columns with their gaps, 2 + 8 + 2 + 6; the rule stops where the
    // bars begin.
    Put(std::string(static_cast<std::size_t>(columns + 18), '-') + "\n");
    TotalLines(r.totals, columns);
    TargetLines(r, columns);
  }

  void Periods(const ReportResult& r) {
    std::string heading = ReportFormat::PeriodName(c_.period);
    heading[0] = static_cast<char>(heading[0] - 'a' + 'A');
    // 15 columns, or the widest label's: "week of 2026-12-21" is wider.
    int columns = 15;
    for (const PeriodRow& row : *r.periods) {
      columns = std::max(columns, AnswerText::Width(ReportFormat::PeriodLabel(c_.period, row.firstDay)));
    }
    std::string more;
    if (r.totals.away > 0) more += "  " + PadLeft("Away", 8);
    if (r.totals.paused > 0) more += "  " + PadLeft("Paused", 8);
    if (!c_.match.empty()) more += "  " + PadLeft("Not matching", 12);
    const bool targets = c_.targets.any();
    if (targets) more += "  " + PadLeft("Target", 8) + "  " + PadLeft("Left", 8) + "  " + PadLeft("Over", 8);
    // The rows' targets are added up in the loop. Left and over in the Total line then come from
    // that sum and the whole tracked time, not from adding the rows' own left and over.
    ReportViews::Progress all{0, r.totals.tracked};
    // This is everything before the name in the last column: with labels of 15 and no extra
    // columns, 15 + 37 = 52.
    const int numbers = columns + 2 + 8 + 2 + 10 + 2 + 11 + AnswerText::Width(more) + 2;
    Put(Style(kBold) + PadRight(heading, columns) + "  " + PadLeft("Tracked", 8) + "  " + PadLeft("Unanswered", 10) +
        "  " + PadLeft("Not running", 11) + more + "  Most time on" + Style(kReset) + "\n");
    for (const PeriodRow& row : *r.periods) {
      ReportViews::Progress progress = ReportFormat::PeriodProgress(c_, r, c_.period, row);
      all.target += progress.target;
      std::string top;
      // A negative topGroup means that the period has no group to name, and the last column stays
      // empty.
      if (row.topGroup >= 0) {
        std::string time = " (" + Duration(row.topSeconds, false) + ")";
        // The time in brackets is taken off the room first, so only the name is cut. With 52
        // columns of numbers and a time of 7, a terminal of 80 leaves 21 for the name.
        int room = std::max(kNarrowestName, std::min(kWidestName, c_.columns - numbers - AnswerText::Width(time)));
        top = Fit(AnswerText::Visible(GroupLabel(c_.answers->GroupName(row.topGroup))), room) + time;
      }
      Put(PadRight(ReportFormat::PeriodLabel(c_.period, row.firstDay), columns) + "  " +
          PadLeft(Duration(row.totals.tracked, false), 8) + "  " + PadLeft(Duration(row.totals.unanswered, false), 10) +
          "  " + PadLeft(Duration(row.totals.notRunning, false), 11) + MoreColumns(row.totals, r.totals) +
          ViewColumns(row.totals, targets ? &progress : nullptr) + "  " + top + "\n");
    }
    Put(Style(kBold) + PadRight("Total", columns) + "  " + PadLeft(Duration(r.totals.tracked, false), 8) + "  " +
        PadLeft(Duration(r.totals.unanswered, false), 10) + "  " + PadLeft(Duration(r.totals.notRunning, false), 11) +
        MoreColumns(r.totals, r.totals) + ViewColumns(r.totals, targets ? &all : nullptr) + Style(kReset) + "\n");
  }

  void Table(const ReportResult& r);

  ReportContext c_;
  // The context is copied, but the output is only referred to and must outlive the writer.
  Output& out_;
  bool anyDay_ = false;
  std::int64_t day_ = 0;
  bool offsets_ = false;  // the timeline's day has a change of offset
};

// Periods by groups within the width of the other views: the label, a
// column per group (its name cut to fit), Other and Total.
void TextWriter::Table(const ReportResult& r) {
  // The layout is worked out for this width, not for c_.columns.
  constexpr int kWidth = 80;
  constexpr int kWidestColumn = 12;
  PeriodTable t = MakePeriodTable(r.groups, *r.periods, *r.periodGroups, c_.top);
  const char* heading = c_.period == ReportRange::Period::Day ? "Day" : c_.period == ReportRange::Period::Week ? "Week of" : "Month";
  auto label = [&](const PeriodRow& p) {
    return c_.period == ReportRange::Period::Day    ? ReportFormat::DayLabel(p.firstDay)
           : c_.period == ReportRange::Period::Week ? ReportFormat::Date(p.firstDay)
                                                    : ReportFormat::Date(p.firstDay).substr(0, 7);
  };
  // 5 is the width of "Total", the label of the last line.
  int labelWidth = std::max(AnswerText::Width(heading), 5);
  int numberWidth = 5;  // "Other", "Total"
  // One width serves all numbers, so it has to grow over every row and the totals before any
  // column is laid out.
  auto widen = [&](const PeriodTable::Row& row) {
    for (Timestamp cell : row.cells) numberWidth = std::max(numberWidth, AnswerText::Width(Duration(cell, false)));
    numberWidth = std::max(numberWidth, AnswerText::Width(Duration(row.other, false)));
    numberWidth = std::max(numberWidth, AnswerText::Width(Duration(row.total, false)));
  };
  for (const PeriodTable::Row& row : t.rows) {
    labelWidth = std::max(labelWidth, AnswerText::Width(label(*row.period)));
    widen(row);
  }
  widen(t.totals);
  const int fixed = labelWidth + (2 + numberWidth) * (t.hasOther ? 2 : 1);
  // What the label, Other and Total leave is divided among the groups, less the gap of 2 before
  // each. With a label of 14, numbers of 6, an Other column and 5 groups: (80 - 30) / 5 - 2 = 8.
  // No groups would mean dividing by zero.
  const int share = t.groups.empty() ? 0 : (kWidth - fixed) / static_cast<int>(t.groups.size()) - 2;
  // Numbers are not cut. With many groups `share` can drop below numberWidth, even below zero; the
  // columns then keep numberWidth and the line grows past kWidth.
  const int cap = std::max(numberWidth, std::min(kWidestColumn, share));
  std::vector<std::string> names;
  std::vector<int> widths;
  for (const std::string& name : t.names) {
    std::string shown = AnswerText::Visible(GroupLabel(name));
    // A column is as wide as its name, but no narrower than the numbers and no wider than `cap`.
    // The name is then cut to that same width, so heading and cells line up.
    widths.push_back(std::max(numberWidth, std::min(cap, AnswerText::Width(shown))));
    names.push_back(Fit(shown, widths.back()));
  }
  std::string head = PadRight(heading, labelWidth);
  for (std::size_t i = 0; i < names.size(); ++i) head += "  " + PadLeft(names[i], widths[i]);
  if (t.hasOther) head += "  " + PadLeft("Other", numberWidth);
  Put(Style(kBold) + head + "  " + PadLeft("Total", numberWidth) + Style(kReset) + "\n");
  // The label is passed in because the totals row stands for no single period; label(*row.period)
  // is used only for the rows of t.rows.
  auto line = [&](const std::string& first, const PeriodTable::Row& row) {
    std::string text = PadRight(first, labelWidth);
    for (std::size_t i = 0; i < row.cells.size(); ++i) text += "  " + PadLeft(Duration(row.cells[i], false), widths[i]);
    if (t.hasOther) text += "  " + PadLeft(Duration(row.other, false), numberWidth);
    return text + "  " + PadLeft(Duration(row.total, false), numberWidth);
  };
  for (const PeriodTable::Row& row : t.rows) Put(line(label(*row.period), row) + "\n");
  Put(Style(kBold) + line("Total", t.totals) + Style(kReset) + "\n");
}

}  // namespace

std::unique_ptr<ReportWriter> MakeTextWriter(const ReportContext& context, Output& out) {
  return std::make_unique<TextWriter>(context, out);
}
