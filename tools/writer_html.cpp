// One self-contained HTML page: a chart of where the time went (inline
// SVG), the totals as bars, and the tables. No script, font or file outside
// the page; its content security policy forbids scripts altogether, and
// every text from the log is escaped, so nothing in a log can run or add
// markup.
//
// The chart's rows follow the span of time shown: a row per day with each
// stretch at its time of day for up to six weeks, a row per week for up to
// 53 weeks, else a row per month; a week or month is a bar of its time by
// answer and kind. The page stays small whatever the log: days holding very
// many stretches are drawn in blocks (a block's answers side by side), only
// the top answers have colours of their own (the rest share one), and the
// tables have a bounded number of rows. The rows are gathered while the log
// is read and drawn at the end, when the top answers are known; memory grows
// with the periods and the answers, not with the records.
#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "civil_time.h"
#include "report_writer.h"
#include "working_time.h"

namespace {

using Period = ReportRange::Period;

// The top answers' colours: Paul Tol's muted scheme without its sand (too
// near the away colour), with Okabe and Ito's orange. Hues that stay apart
// for the common colour-vision deficiencies and on paper; in this order
// neighbours in the ranking differ in lightness too.
const char* const kTopColours[] = {"#332288", "#88ccee", "#117733", "#e69f00", "#882255",
                                   "#44aa99", "#cc6677", "#999933", "#aa4499"};
// Has to equal the number of entries in kTopColours: PaletteStyle reads that array at 0 .. kTop-1,
// so a larger value without more colours would read past its end. The numbering of everything
// drawn below the top answers shifts with it too.
constexpr int kTop = 9;
const char* const kOtherColour = "#6e6259";
// Away and paused time come with their colours on the elements themselves:
// the page of a log without them never mentions them.
const char* const kAwayColour = "#e2d3b3";
const char* const kPausedColour = "#c6d7ea";
const char* const kUnmatchedColour = "#dcdcdc";  // answers a filter leaves out

// Rows per day for a span of up to six weeks, per week up to 53 weeks.
constexpr std::int64_t kDaysUpTo = 42;
// Counted in days, 53 * 7 = 371, because it is compared with a span in days. Chart divides it by 7
// again for its note to the reader.
constexpr std::int64_t kWeeksUpTo = 371;
// Up to this many stretches are drawn each as it is, with its times; more
// go into blocks of a quarter of an hour (or longer, to stay within
// kMostBlocks).
constexpr std::size_t kExactPieces = 3000;
// In seconds, 900. It is the grain in which days are stored once stretches are no longer kept, so
// no drawn block can be finer, and ForBlocks relies on block lengths being whole multiples of it.
constexpr Timestamp kSlot = 15 * 60;
// Limits the coloured parts drawn, not the spans of time: a quarter of an hour shared by three
// answers counts as three.
constexpr std::size_t kMostBlocks = 8000;
// Rows of the answer table, and of a table of periods.
constexpr std::size_t kMostAnswerRows = 300;
// A table of periods over this limit is replaced by a note, while the answer table shows its first
// rows and sums the others into one last row.
constexpr std::size_t kMostPeriodRows = 1000;
// Number columns side by side in a narrow window; more go on a line below.
constexpr int kMostNarrowNumbers = 5;

// The kinds of time besides answers, in the order a bar shows them.
enum Rest { kUnanswered, kAway, kPaused, kUnmatched, kUnansweredOff, kNotRunning, kNotRunningOff, kRests };
// What a block is drawn as: 0 .. kTop-1 the top answers, kOther the rest of
// them, then kFirstRest + a Rest.
constexpr int kOther = kTop;
// With kTop at 9, kOther is 9 and the kinds of Rest take 10 to 16, so kShown is 17. Away time, for
// instance, is kAway = 1: it is gathered as -1 - 1 = -2 and drawn as 10 + 1 = 11. The numbering is
// also the drawing order inside a bar or block, answers first.
constexpr int kFirstRest = kTop + 1;
constexpr int kShown = kFirstRest + kRests;

// Works byte by byte. The cast to unsigned char matters: bytes of multi-byte UTF-8 characters are
// 0x80 and up, and as signed chars they would be negative and be taken for controls. Line breaks
// count as controls here and become U+FFFD; only the tab is let through. Both kinds of quote are
// replaced, so the result fits in attribute values as well as in text.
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

// The style sheet: the palette follows it.
const char* const kStyle = R"(
:root { --ink: #1d2330; --muted: #5f6b7a; --rule: #d5dbe3; --off: #eef1f5; --unanswered: #b8c0cc;
        --hatch: #c3cad4; --hatch-ground: #f8f9fb; }
* { box-sizing: border-box; }
body { font: 15px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, Helvetica, Arial, sans-serif;
       color: var(--ink); margin: 1.5rem auto; max-width: 1100px; padding: 0 1rem; }
h1 { font-size: 1.5rem; margin: 0 0 .25rem; }
h2 { font-size: 1.1rem; margin: 1.8rem 0 .6rem; border-bottom: 1px solid var(--rule); padding-bottom: .2rem; }
.meta { color: var(--muted); margin: .1rem 0; overflow-wrap: anywhere; }
.defs { position: absolute; width: 0; height: 0; }
.legend { display: flex; flex-wrap: wrap; gap: .3rem 1rem; margin: .4rem 0 .8rem; padding: 0; list-style: none; }
.legend li { max-width: 100%; }
.swatch { display: inline-block; width: .8em; height: .8em; border-radius: 2px; margin-right: .35em; vertical-align: -0.05em; }
.row { display: grid; grid-template-columns: 10.5em minmax(0, 1fr); align-items: center; gap: .6rem; margin: 2px 0; }
.row .date { font-variant-numeric: tabular-nums; color: var(--muted); white-space: nowrap; }
.row.dayoff .date { font-style: italic; }
.row svg { width: 100%; height: 18px; display: block; background: repeating-linear-gradient(90deg, transparent 0 calc(25% - 1px), var(--rule) calc(25% - 1px) 25%); }
.axis { display: grid; grid-template-columns: 10.5em minmax(0, 1fr); gap: .6rem; color: var(--muted); font-size: .8rem; }
.axis .hours { display: flex; justify-content: space-between; }
table { border-collapse: collapse; width: 100%; font-variant-numeric: tabular-nums; }
th, td { text-align: left; padding: .25rem .5rem; border-bottom: 1px solid var(--rule); vertical-align: middle; }
td.num, th.num { text-align: right; white-space: nowrap; }
td.bar { width: 40%; }
td.bar svg { width: 100%; height: 12px; display: block; }
tr.dayoff td { color: var(--muted); font-style: italic; }
tfoot th, tfoot td { border-bottom: none; color: var(--muted); }
tfoot tr.tracked th, tfoot tr.tracked td { color: var(--ink); font-weight: 600; border-top: 2px solid var(--rule); }
.scroll { overflow-x: auto; }
.name { overflow-wrap: anywhere; }
rect.unanswered, .swatch.unanswered { fill: var(--unanswered); background: var(--unanswered); }
rect.off, .swatch.off { fill: var(--off); background: var(--off); }
rect.dayoff { fill: url(#dayoff); }
.swatch.dayoff { background: repeating-linear-gradient(90deg, var(--hatch) 0 3px, var(--hatch-ground) 3px 6px); }
@media (max-width: 640px) {
  body { padding: 0 .5rem; }
  .row, .axis { grid-template-columns: minmax(0, 1fr); gap: 0; }
  .axis .label { display: none; }
  td.bar, th.bar { display: none; }
  table { font-size: .8rem; }
  th, td { padding: .2rem .25rem; }
  th.num { white-space: normal; }
  /* A period's numbers on one line, what it was most spent on below them. */
  table.periods, table.periods thead, table.periods tbody { display: block; }
  table.periods { font-size: .75rem; }
  table.periods tr { display: grid; grid-template-columns: 6.5em repeat(var(--numbers), minmax(0, 1fr));
                     border-bottom: 1px solid var(--rule); }
  table.periods th, table.periods td { border-bottom: none; padding: .2rem .15rem; }
  table.periods tr > :last-child { grid-column: 1 / -1; }
  table.periods tr > :last-child:empty { display: none; }
}
@media print {
  body { margin: 0; max-width: none; font-size: 11pt; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  .row { break-inside: avoid; }
  h2 { break-after: avoid; }
}
)";

// The palette's rules, from kTopColours.
std::string PaletteStyle() {
  // Each rule sets both fill and background, because the same class colours SVG rectangles in the
  // chart and HTML swatches in the legend and tables. The names g0, g1 and so on must agree with
  // those ClassOf returns.
  std::string css;
  for (int i = 0; i < kTop; ++i) {
    const std::string g = "g" + std::to_string(i);
    css += "." + g + "{fill:" + kTopColours[i] + ";background:" + kTopColours[i] + "}";
  }
  return css + ".other{fill:" + kOtherColour + ";background:" + kOtherColour + "}\n";
}

// A stretch as the day rows keep it: from the day's start, and what it is
// (an answer group >= 0, else -1 - its Rest).
struct Piece {
  Timestamp offset;
  Timestamp length;
  int what;
  int spelling;  // answers: the spelling to name; else -1
};
using Block = std::vector<std::pair<int, Timestamp>>;  // what, seconds

// Only one of the two vectors is in use at a time: pieces until the writer turns to blocks, blocks
// from then on. The day's length is end - start and is not assumed to be 24 hours.
struct DayRow {
  Timestamp start = 0;
  Timestamp end = 0;
  std::vector<Piece> pieces;  // while each stretch is kept
  std::vector<Block> blocks;  // after, per quarter of an hour
};

// One week or month being summed. Unlike a day row it keeps no order of events, only seconds per
// group and per kind, so its size does not depend on how many stretches went into it.
struct Bucket {
  Timestamp start = 0;
  Timestamp end = 0;
  // Indexed by group number and only as long as the highest group seen in this period, so a reader
  // must check its size and not assume an entry for every group.
  std::vector<Timestamp> groups;  // by group; grows with the groups seen
  Timestamp rest[kRests] = {};
  Totals totals;
};
struct Level {
  std::map<std::int64_t, Bucket> rows;
  // Points into rows. A std::map does not move its elements when others are inserted, so the
  // pointer stays good while rows only grows; whoever empties rows must reset it as well.
  Bucket* last = nullptr;  // the one a stretch went to before
};

// Adds to the entry for the same `what`, or appends one, so a block has at most one entry per
// group or kind. Entries hold the group itself and not its colour, since the colours are settled
// only in Shown, after the last stretch.
void AddToBlock(Block& block, int what, Timestamp seconds) {
  for (auto& entry : block) {
    if (entry.first == what) {
      entry.second += seconds;
      return;
    }
  }
  block.emplace_back(what, seconds);
}

// Begin writes the head of the page, which needs nothing from the records. OnPiece writes nothing
// and only files stretches under days, weeks and months. Finish then gives the groups their
// colours, picks the resolution and writes the chart and the tables. The calls have to come in
// that order, or the page's parts would be out of place.
class HtmlWriter : public ReportWriter {
 public:
  // The context is copied but the output is held by reference, so the output must outlive the
  // writer. The three calendars share the week start and the day's starting hour, which keeps day,
  // week and month rows agreeing on where a day begins.
  HtmlWriter(const ReportContext& context, Output& out)
      : c_(context),
        out_(out),
        dayCalendar_(*context.clock, Period::Day, context.weekStart, context.dayStartsAt),
        weekCalendar_(*context.clock, Period::Week, context.weekStart, context.dayStartsAt),
        monthCalendar_(*context.clock, Period::Month, context.weekStart, context.dayStartsAt) {}

  bool WantsPieces() const override { return true; }
  bool WantsDays() const override { return true; }

  void Begin() override {
    // The policy has to allow inline styles: the page relies on this style element and on the
    // style attributes of the away, paused and unmatched swatches and of the period tables.
    // Without that allowance a browser would show the page unstyled.
    Put("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
        "<title>VEK report: " + Escape(c_.range.label) + "</title>\n<style>" + kStyle + PaletteStyle() +
        "</style>\n</head>\n<body>\n");
    Put("<header>\n<h1>Where the time went</h1>\n<p class=\"meta\">" + Escape(c_.range.label) + "</p>\n");
    Put("<p class=\"meta\">Log " + Escape(c_.logName) + ", times in " + Escape(c_.zoneName) + "; an answer counts " +
        (c_.rules.backward ? "back to the previous record" : "until the next record") + ", at most " +
        ReportFormat::Duration(c_.rules.interval + c_.rules.grace, false) + ".</p>\n" + ViewLines() + RoundingMeta() +
        "</header>\n");
  }

  // Files a stretch whole under the day, week and month that hold its start; nothing here divides
  // one that runs past the end of its period. All three levels are filled from the first stretch,
  // because the resolution depends on the span and that is known only at the end.
  void OnPiece(const Stretch& s) override {
    const ReportRange::Calendar::Bounds& bounds = dayCalendar_.Holding(s.start);
    const std::int64_t day = bounds.firstDay;
    firstDay_ = std::min(firstDay_, day);
    lastDay_ = std::max(lastDay_, day);
    const bool off = !WorkDay(day);
    // Takes a group number (0 or more) for an answer, or -1 - Rest for other time: unanswered time
    // on a working day is -1, on a day off -1 - 4 = -5.
    int what = 0;
    switch (s.kind) {
      case Stretch::Kind::Answer: what = c_.answers->GroupOf(s.spelling); break;
      // Only unanswered and not running time have variants for days off. Answers, away, paused and
      // unmatched time look the same on every day.
      case Stretch::Kind::Unanswered: what = -1 - (off ? kUnansweredOff : kUnanswered); break;
      case Stretch::Kind::NotRunning: what = -1 - (off ? kNotRunningOff : kNotRunning); break;
      case Stretch::Kind::Away: what = -1 - kAway; break;
      case Stretch::Kind::Paused: what = -1 - kPaused; break;
      case Stretch::Kind::Unmatched: what = -1 - kUnmatched; break;
    }
    // Remembered so that the legend explains the hatching only if some of it can appear.
    if (what == -1 - kUnansweredOff || what == -1 - kNotRunningOff) anyOff_ = true;
    if (keepDays_) {
      AddToDay(day, bounds.start, bounds.end,
               Piece{s.start - bounds.start, s.end - s.start, what, s.kind == Stretch::Kind::Answer ? s.spelling : -1});
    }
    if (keepWeeks_) AddTo(At(weeks_, weekCalendar_, s.start), s, what);
    AddTo(At(months_, monthCalendar_, s.start), s, what);
    // Rows no longer needed for the span seen are let go as soon as it is
    // too long for them.
    const std::int64_t span = lastDay_ - firstDay_ + 1;
    if (keepDays_ && span > kDaysUpTo) {
      // The span can only grow, as firstDay_ only falls and lastDay_ only rises, so days dropped
      // here cannot be wanted again. Days 0 to 41 make a span of 42 and are kept; a stretch on day
      // 42 makes it 43 and they go. Finish compares with the same limits, so it does not choose a
      // level that was let go.
      keepDays_ = false;
      days_.clear();
    }
    if (keepWeeks_ && span > kWeeksUpTo) {
      keepWeeks_ = false;
      // Replaces the whole Level and not just its rows, so that `last` is reset along with the
      // buckets it pointed into.
      weeks_ = Level();
    }
  }

  // Shown has to run first: the chart, its blocks, the legend and the totals table all read the
  // colours and names it sets.
  void Finish(const ReportResult& r) override {
    Shown(r);
    // Without a single stretch lastDay_ is still below firstDay_. The span is then 0, which
    // selects rows per day and gives a chart with no rows.
    const std::int64_t span = lastDay_ >= firstDay_ ? lastDay_ - firstDay_ + 1 : 0;
    const Period resolution = span <= kDaysUpTo ? Period::Day : span <= kWeeksUpTo ? Period::Week : Period::Month;
    Chart(r, resolution, span);
    TotalsTable(r);
    // Day rows come ready made in r.days, which is read without a null test; week and month rows
    // are built from the buckets gathered here.
    std::vector<PeriodRow> rows = resolution == Period::Day ? *r.days : Rows(resolution == Period::Week ? weeks_ : months_);
    const char* id = resolution == Period::Day ? "days" : resolution == Period::Week ? "weeks" : "months";
    Periods(id, resolution, rows, r);
    // The table for the period asked for is added only if it differs from the chart's resolution,
    // since the table above already has those rows otherwise.
    if (r.periods != nullptr && c_.period != resolution) Periods("periods", c_.period, *r.periods, r);
    if (c_.table && r.periods != nullptr) TableSection(r);
    Put("</body>\n</html>\n");
  }

 private:
  void Put(const std::string& text) { out_.Write(text); }
  // Every duration shown, as clock or as decimal hours.
  std::string Duration(Timestamp seconds, bool withSeconds) const {
    return ReportFormat::Duration(seconds, withSeconds, c_.decimalHours);
  }
  // Yields nothing when no rounding is set, so the page mentions it only where it applies. The
  // step and mode are repeated as data attributes, so a program reading the page need not parse
  // the sentence.
  std::string RoundingMeta() const {
    if (c_.rounding.step <= 0) return "";
    return "<p class=\"meta\" id=\"rounding\" data-step=\"" + Number(c_.rounding.step) + "\" data-mode=\"" +
           (c_.rounding.mode == DayRounding::Mode::Up ? "up" : "nearest") + "\">" +
           Escape(ReportFormat::RoundingNote(c_.rounding)) +
           "; the tables show the rounded times, the chart the times as logged.</p>\n";
  }
  void TableSection(const ReportResult& r);

  // The shift binds tighter than the &, so this reads (workDays >> weekday) & 1: one bit per
  // weekday, numbered as WeekdayOfDays numbers them.
  bool WorkDay(std::int64_t day) const { return (c_.workDays >> CivilTime::WeekdayOfDays(day) & 1u) != 0; }

  // Finds or creates the bucket holding t. Consecutive stretches mostly fall in the same period,
  // so the bucket used last is tried first, with its end exclusive; a miss asks the calendar and
  // looks up by the period's first day. Coming back to an earlier period therefore finds its old
  // row and does not start a second one.
  static Bucket& At(Level& level, ReportRange::Calendar& calendar, Timestamp t) {
    if (level.last != nullptr && t >= level.last->start && t < level.last->end) return *level.last;
    const ReportRange::Calendar::Bounds& bounds = calendar.Holding(t);
    auto [it, added] = level.rows.try_emplace(bounds.firstDay);
    if (added) {
      it->second.start = bounds.start;
      it->second.end = bounds.end;
    }
    level.last = &it->second;
    return it->second;
  }

  // The group list grows on demand: group 7 in a bucket with three entries resizes it to eight,
  // the new ones zero. For other time -1 - what undoes the encoding, so -2 adds to rest[1], which
  // is kAway.
  static void AddTo(Bucket& bucket, const Stretch& s, int what) {
    if (what >= 0) {
      if (static_cast<std::size_t>(what) >= bucket.groups.size()) bucket.groups.resize(static_cast<std::size_t>(what) + 1);
      bucket.groups[static_cast<std::size_t>(what)] += s.end - s.start;
    } else {
      bucket.rest[-1 - what] += s.end - s.start;
    }
    bucket.totals.Add(s);
  }

  void AddToDay(std::int64_t day, Timestamp start, Timestamp end, const Piece& piece) {
    auto [it, added] = days_.try_emplace(day);
    DayRow& row = it->second;
    if (added) {
      row.start = start;
      row.end = end;
      // A day first seen after the change to blocks needs its full set at once, because
      // AddToBlocks indexes into the vector and does not grow it.
      if (blocks_) row.blocks.resize(BlocksOf(row));
    }
    if (blocks_) {
      AddToBlocks(row, piece);
      return;
    }
    if (!row.pieces.empty()) {
      Piece& last = row.pieces.back();
      // Joins a stretch to the one before if it follows without a gap and is the same in kind and
      // spelling: 600 to 900 followed by 900 to 1500 becomes one piece of 900 seconds. The
      // spelling is compared as well as the group, because the tooltip of a piece names the
      // spelling. Joined stretches do not count towards kExactPieces.
      if (last.what == piece.what && last.spelling == piece.spelling && last.offset + last.length == piece.offset) {
        last.length += piece.length;
        return;
      }
    }
    row.pieces.push_back(piece);
    // Counts over all days together. The piece that passes the limit, the 3001st, is already in
    // its row, so the loop below carries it over with the others. The change goes one way: from
    // here on each stretch goes straight into blocks.
    if (++pieces_ > kExactPieces) {
      blocks_ = true;
      for (auto& [d, each] : days_) {
        each.blocks.assign(BlocksOf(each), Block());
        for (const Piece& p : each.pieces) AddToBlocks(each, p);
        // Swapping with an empty vector gives the memory back; clear() would empty the vector but
        // keep its capacity.
        std::vector<Piece>().swap(each.pieces);
      }
    }
  }

  static std::size_t BlocksOf(const DayRow& row) {
    // Rounds up so that a last part of a quarter gets a block of its own: 86400 seconds give 96
    // blocks, 86401 give 97.
    return static_cast<std::size_t>((row.end - row.start + kSlot - 1) / kSlot);
  }

  // Splits a piece at the block boundaries. An offset of 800 with a length of 1200 gives 100
  // seconds to block 0, 900 to block 1 and the last 200 to block 2. The parts always add up to the
  // piece's length.
  static void AddToBlocks(DayRow& row, const Piece& piece) {
    Timestamp offset = piece.offset, left = piece.length;
    while (left > 0) {
      std::size_t i = std::min(static_cast<std::size_t>(offset / kSlot), row.blocks.size() - 1);
      // Normally takes up to the end of block i. For an offset beyond the last block, i is held at
      // that block and the distance to its end is zero or negative; the minimum of 1 then keeps
      // the loop moving until everything is counted there.
      Timestamp take = std::min(left, std::max<Timestamp>(static_cast<Timestamp>(i + 1) * kSlot - offset, 1));
      AddToBlock(row.blocks[i], piece.what, take);
      offset += take;
      left -= take;
    }
  }

  // What each group is drawn as, and the names of what is drawn.
  void Shown(const ReportResult& r) {
    // Every group starts as kOther, and only the first kTop of r.groups get a colour, so their
    // order decides who is on top. If r.groups[0].group is 5, then shownAs_[5] is 0 and top_[0] is
    // 5: one maps from group to colour, the other back.
    shownAs_.assign(static_cast<std::size_t>(c_.answers->GroupCount()), kOther);
    top_.clear();
    for (std::size_t i = 0; i < r.groups.size() && i < static_cast<std::size_t>(kTop); ++i) {
      shownAs_[static_cast<std::size_t>(r.groups[i].group)] = static_cast<int>(i);
      top_.push_back(r.groups[i].group);
    }
    others_ = r.groups.size() > static_cast<std::size_t>(kTop) ? r.groups.size() - kTop : 0;
    const char* noun = c_.grouping == Grouping::Category ? "categories" : "answers";
    names_.assign(kShown, std::string());
    for (std::size_t i = 0; i < top_.size(); ++i) names_[i] = GroupLabel(r.groups[i].name);
    names_[kOther] = std::string("other ") + noun;
    // In the order of the enum Rest, which indexes it; the lists in ClassOf and KindOf follow the
    // same order. A new kind of time needs an entry at the same place in all three.
    const char* rest[kRests] = {"(unanswered)", "(away)", "(paused)", "(not matching)", "(unanswered, day off)",
                                "(not running)", "(not running, day off)"};
    for (int i = 0; i < kRests; ++i) names_[kFirstRest + i] = rest[i];
  }

  // Usable only after Shown has run, as shownAs_ is empty until then.
  int ShownAs(int what) const {
    return what >= 0 ? shownAs_[static_cast<std::size_t>(what)] : kFirstRest + (-1 - what);
  }

  static std::string ClassOf(int shown) {
    if (shown < kTop) return "g" + std::to_string(shown);
    if (shown == kOther) return "other";
    // The variants for days off carry two classes. The style sheet's rect.dayoff rule has the same
    // weight as the plain ones and comes after them, so the hatching wins; moving it up would lose
    // the hatching. Away, paused and unmatched have no rule there and get their colour on the
    // element.
    static const char* const rest[kRests] = {"unanswered", "away",       "paused",      "unmatched",
                                             "unanswered dayoff", "off", "off dayoff"};
    return rest[shown - kFirstRest];
  }

  // Gives the same kind for a working day and a day off; in the markup the two differ only by the
  // class.
  static const char* KindOf(int shown) {
    if (shown <= kOther) return "answer";
    static const char* const rest[kRests] = {"unanswered", "away",        "paused",     "not matching",
                                             "unanswered", "not running", "not running"};
    return rest[shown - kFirstRest];
  }

  // x and width are plain seconds, because each row's viewBox is as wide as its period has
  // seconds. The title goes in as it is, so callers escape any name in it first. `group` holds
  // either the data-group attribute or, for kinds without a style rule, the fill.
  std::string Rect(int shown, Timestamp x, Timestamp width, const std::string& title) const {
    std::string group;
    if (shown < kTop) group = " data-group=\"" + std::to_string(top_[static_cast<std::size_t>(shown)]) + "\"";
    if (shown == kOther) group = " data-group=\"other\"";
    if (shown == kFirstRest + kAway) group = std::string(" fill=\"") + kAwayColour + "\"";
    if (shown == kFirstRest + kPaused) group = std::string(" fill=\"") + kPausedColour + "\"";
    if (shown == kFirstRest + kUnmatched) group = std::string(" fill=\"") + kUnmatchedColour + "\"";
    return "<rect class=\"" + ClassOf(shown) + "\" data-kind=\"" + KindOf(shown) + "\"" + group + " x=\"" + Number(x) +
           "\" width=\"" + Number(width) + "\" height=\"10\"><title>" + title + "</title></rect>";
  }

  // Leaves the div and its svg open; the caller adds the rectangles and closes both. The viewBox
  // is the row's own length and is stretched without keeping its proportions, so a short month and
  // a long one fill the same width. The label is not escaped here.
  void RowStart(std::int64_t firstDay, Timestamp length, const std::string& label, bool off) {
    Put(std::string("<div class=\"row") + (off ? " dayoff" : "") + "\" data-first-day=\"" +
        ReportFormat::Date(firstDay) + "\" data-length=\"" + Number(length) + "\"><span class=\"date\">" + label +
        "</span><svg viewBox=\"0 0 " + Number(length) + " 10\" preserveAspectRatio=\"none\" role=\"img\" aria-label=\"" +
        label + "\">");
  }

  void Chart(const ReportResult& r, Period resolution, std::int64_t span) {
    const char* name = resolution == Period::Day ? "day" : resolution == Period::Week ? "week" : "month";
    Put(std::string("<section id=\"chart\" data-resolution=\"") + name + "\">\n<h2>" +
        (resolution == Period::Day ? "Day by day" : resolution == Period::Week ? "Week by week" : "Month by month") +
        "</h2>\n");
    // The hatching of days off: stripes a 96th of a row apart, in the rows'
    // own units (seconds), so they look alike in every row of the chart.
    const Timestamp rowLength = resolution == Period::Day ? 86400 : resolution == Period::Week ? 7 * 86400 : 30 * 86400;
    // For a day row 86400 / 96 = 900 seconds, for a week 6300, and for a month, taken as 30 days,
    // 27000.
    const Timestamp stripe = rowLength / 96;
    std::string spans = std::to_string(span) + (span == 1 ? " day" : " days");
    std::string how;
    Timestamp blockLength = 0;
    if (resolution == Period::Day && blocks_) {
      // Worked out once for the whole chart, so that every day is drawn with the same block length
      // and the sentence above the chart names that one.
      blockLength = BlockLength();
      how = "One row per day, in blocks of " + Duration(blockLength, false) +
            " (too many stretches to draw each): a block shows its time by answer side by side, the top answers first.";
    } else if (resolution == Period::Day) {
      how = "One row per day, each stretch at its time of day (rows per day for up to " + std::to_string(kDaysUpTo) +
            " days).";
    } else {
      how = std::string("One row per ") + name + ", a bar of its time by answer and kind: the time shown spans " + spans +
            " (rows per day for up to " + std::to_string(kDaysUpTo) + " days, per week for up to " +
            std::to_string(kWeeksUpTo / 7) + " weeks).";
    }
    Put("<p class=\"meta\" id=\"resolution\">" + how + "</p>\n");
    Put("<p class=\"meta\" id=\"workdays\" data-workdays=\"" + WorkingTime::FormatDays(c_.workDays) +
        "\">Working days " + WorkingTime::FormatDays(c_.workDays) + " (" + Escape(c_.workDaysFrom) +
        "); time not answered on other days is hatched as days off.</p>\n");
    // The style sheet's rect.dayoff rule refers to this pattern by its id. Its units are those of
    // the rectangle using it, hence a width in seconds, with the left half dark. The two colours
    // repeat --hatch and --hatch-ground, so a change there has to be made here too, or the chart
    // and its legend would differ.
    Put("<svg class=\"defs\" aria-hidden=\"true\"><defs><pattern id=\"dayoff\" patternUnits=\"userSpaceOnUse\" width=\"" +
        Number(stripe) + "\" height=\"10\"><rect width=\"" + Number(stripe) +
        "\" height=\"10\" fill=\"#f8f9fb\"/><rect width=\"" + Number(stripe / 2) +
        "\" height=\"10\" fill=\"#c3cad4\"/></pattern></defs></svg>\n");
    if (resolution == Period::Day) {
      Put("<div class=\"axis\" aria-hidden=\"true\"><span class=\"label\"></span><span class=\"hours\">" + AxisHours() +
          "</span></div>\n");
      // Only days that received a stretch have a row, and the map keeps them in date order.
      for (const auto& [day, row] : days_) {
        RowStart(day, row.end - row.start, ReportFormat::DayLabel(day), !WorkDay(day));
        if (blocks_) {
          DrawBlocks(row, blockLength);
        } else {
          DrawPieces(row);
        }
        Put("</svg></div>\n");
      }
    } else {
      for (const auto& [first, bucket] : (resolution == Period::Week ? weeks_ : months_).rows) {
        DrawBar(first, bucket, resolution);
      }
    }
    Legend(r);
    Put("</section>\n");
  }

  void DrawPieces(const DayRow& row) {
    std::string out;
    for (const Piece& p : row.pieces) {
      const int shown = ShownAs(p.what);
      // The tooltip names the spelling as logged, while the colour comes from its group, so two
      // rectangles of one colour can carry different names.
      const std::string name = p.spelling >= 0 ? GroupLabel(c_.answers->Text(p.spelling)) : names_[shown];
      const Timestamp from = row.start + p.offset, to = from + p.length;
      out += Rect(shown, p.offset, p.length,
                  Escape(name) + ", " + ReportFormat::LocalTime(*c_.clock, from).substr(11) + " to " +
                      ReportFormat::LocalTime(*c_.clock, to).substr(11) + " (" + Duration(p.length, true) + ")");
    }
    Put(out);
  }

  // The blocks of `length` (a whole number of quarters) of each day, summed
  // by what they are drawn as.
  template <typename Each>
  static void ForBlocks(const DayRow& row, Timestamp length, const std::vector<int>& shownAs, Each each) {
    const std::size_t step = static_cast<std::size_t>(length / kSlot);
    std::vector<Timestamp> sums(kShown);
    for (std::size_t first = 0; first < row.blocks.size(); first += step) {
      std::fill(sums.begin(), sums.end(), 0);
      for (std::size_t i = first; i < row.blocks.size() && i < first + step; ++i) {
        for (const auto& [what, seconds] : row.blocks[i]) {
          sums[static_cast<std::size_t>(what >= 0 ? shownAs[static_cast<std::size_t>(what)] : kFirstRest + (-1 - what))] +=
              seconds;
        }
      }
      each(static_cast<Timestamp>(first) * kSlot, sums);
    }
  }

  // The shortest block length, doubling from a quarter of an hour, that keeps
  // the drawn blocks within kMostBlocks.
  Timestamp BlockLength() const {
    Timestamp length = kSlot;
    // Tries 900, 1800, 3600 and so on. By 115200 seconds a day of 24 hours is a single block, and
    // since days are kept only for spans up to 42 days, there can be no more than 42 * 17 = 714
    // parts then, well within the limit.
    for (; length < 2 * 86400; length *= 2) {
      std::size_t count = 0;
      for (const auto& [day, row] : days_) {
        ForBlocks(row, length, shownAs_, [&](Timestamp, const std::vector<Timestamp>& sums) {
          // Counts before neighbours of one colour are joined, so DrawBlocks writes at most this
          // many rectangles.
          count += static_cast<std::size_t>(std::count_if(sums.begin(), sums.end(), [](Timestamp s) { return s > 0; }));
        });
      }
      if (count <= kMostBlocks) break;
    }
    return length;
  }

  // Holds one rectangle back in pending until it is certain that it cannot grow. Two quarters
  // wholly unanswered give x 0 and width 900, then a part at 900 that touches it, so one rectangle
  // of 1800 is written. If a block is not filled by its stretches, the gap at its end stops the
  // joining.
  void DrawBlocks(const DayRow& row, Timestamp length) {
    // Side by side from the block's start; a drawing going on from the
    // block before in the same colour becomes one with it.
    std::string out;
    int pending = -1;
    Timestamp pendingX = 0, pendingWidth = 0;
    auto flush = [&] {
      if (pending >= 0) out += Rect(pending, pendingX, pendingWidth, Escape(names_[pending]) + " (" + Duration(pendingWidth, true) + ")");
      pending = -1;
    };
    ForBlocks(row, length, shownAs_, [&](Timestamp x, const std::vector<Timestamp>& sums) {
      for (int shown = 0; shown < kShown; ++shown) {
        const Timestamp seconds = sums[static_cast<std::size_t>(shown)];
        if (seconds == 0) continue;
        if (shown == pending && pendingX + pendingWidth == x) {
          pendingWidth += seconds;
        } else {
          // Writes out the rectangle held back before its values are replaced; the flush after the
          // loop does the same for the row's last one.
          flush();
          pending = shown, pendingX = x, pendingWidth = seconds;
        }
        // x is the lambda's own copy, so moving it along places the next part without touching the
        // start of the following block.
        x += seconds;
      }
    });
    flush();
    Put(out);
  }

  void DrawBar(std::int64_t first, const Bucket& bucket, Period period) {
    std::vector<Timestamp> sums(kShown);
    for (std::size_t group = 0; group < bucket.groups.size(); ++group) {
      // Added and not assigned, because all groups beyond the top ones share the one sum at
      // kOther.
      sums[static_cast<std::size_t>(ShownAs(static_cast<int>(group)))] += bucket.groups[group];
    }
    for (int i = 0; i < kRests; ++i) sums[static_cast<std::size_t>(kFirstRest + i)] += bucket.rest[i];
    const Timestamp length = bucket.end - bucket.start;
    RowStart(first, length, ReportFormat::PeriodLabel(period, first), false);
    std::string out;
    Timestamp x = 0;
    for (int shown = 0; shown < kShown; ++shown) {
      const Timestamp seconds = sums[static_cast<std::size_t>(shown)];
      if (seconds == 0) continue;
      // The percentage is of the whole week or month and not of the tracked time. Time in the
      // period that no stretch covers leaves the right end of the bar empty.
      out += Rect(shown, x, seconds,
                  Escape(names_[shown]) + ", " + Duration(seconds, false) + " (" + ReportFormat::Percent(seconds, length) + "%)");
      x += seconds;
    }
    Put(out + "</svg></div>\n");
  }

  // A week's or month's row of the table, from its bucket.
  static std::vector<PeriodRow> Rows(const Level& level) {
    std::vector<PeriodRow> rows;
    rows.reserve(level.rows.size());
    // The map is ordered by first day, so the rows come out in order of time whatever order the
    // buckets were made in.
    for (const auto& [first, bucket] : level.rows) {
      PeriodRow row;
      row.firstDay = first;
      row.start = bucket.start;
      row.end = bucket.end;
      row.totals = bucket.totals;
      for (std::size_t group = 0; group < bucket.groups.size(); ++group) {
        // Equal times go to the group seen first in the log, as in the tally.
        if (bucket.groups[group] > row.topSeconds) {
          row.topGroup = static_cast<int>(group);
          row.topSeconds = bucket.groups[group];
        }
      }
      rows.push_back(row);
    }
    return rows;
  }

  std::string Swatch(const std::string& cls) { return "<span class=\"swatch " + cls + "\"></span>"; }
  // For kinds the style sheet has no rule for; it uses the same constants as Rect, which keeps the
  // legend and the chart in one colour.
  static std::string ColourSwatch(const char* cls, const char* colour) {
    return std::string("<span class=\"swatch ") + cls + "\" style=\"background:" + colour + "\"></span>";
  }

  void Legend(const ReportResult& r) {
    Put("<ul class=\"legend\">");
    for (std::size_t i = 0; i < top_.size(); ++i) {
      Put("<li data-group=\"" + std::to_string(top_[i]) + "\">" + Swatch(ClassOf(static_cast<int>(i))) +
          "<span class=\"name\">" + Escape(names_[i]) + "</span></li>");
    }
    if (others_ > 0) {
      Put("<li data-group=\"other\">" + Swatch("other") + "<span class=\"name\">" + std::to_string(others_) + " other " +
          (c_.grouping == Grouping::Category ? "categories" : "answers") + "</span></li>");
    }
    // These two are listed on every page. The entries after them depend on what was found, except
    // the last: it follows from a filter being set, even if no time was left out by it.
    Put("<li>" + Swatch("unanswered") + "unanswered</li><li>" + Swatch("off") + "not running</li>");
    if (anyOff_) Put("<li>" + Swatch("dayoff") + "day off</li>");
    if (r.totals.away > 0) Put("<li>" + ColourSwatch("away", kAwayColour) + "away</li>");
    if (r.totals.paused > 0) Put("<li>" + ColourSwatch("paused", kPausedColour) + "paused</li>");
    if (!c_.match.empty()) Put("<li>" + ColourSwatch("unmatched", kUnmatchedColour) + "not matching</li>");
    Put("</ul>\n");
  }

  // The name and the attributes are written as they are, so callers pass the name already escaped
  // and begin the attributes with a space.
  void AnswerRow(const std::string& attributes, const std::string& cls, const std::string& name, Timestamp seconds,
                 Timestamp tracked) {
    // The bar is drawn in a viewBox 1000 wide, so the width is the share in thousandths, rounded:
    // 2 hours of 3 give 666.67 + 0.5, cut to 667. With nothing tracked it is 0, which avoids
    // dividing by zero.
    const long width =
        tracked > 0 ? static_cast<long>(1000.0 * static_cast<double>(seconds) / static_cast<double>(tracked) + 0.5) : 0;
    Put("<tr" + attributes + " data-colour=\"" + cls + "\" data-seconds=\"" + Number(seconds) +
        "\"><td class=\"name\">" + Swatch(cls) + name + "</td><td class=\"num time\">" + Duration(seconds, false) +
        "</td><td class=\"num share\">" + ReportFormat::Percent(seconds, tracked) +
        "%</td><td class=\"bar\"><svg viewBox=\"0 0 1000 10\" preserveAspectRatio=\"none\" aria-hidden=\"true\"><rect class=\"" +
        cls + "\" width=\"" + std::to_string(width) + "\" height=\"10\"/></svg></td></tr>\n");
  }

  void TotalsTable(const ReportResult& r) {
    std::string heading = ReportFormat::GroupingName(c_);
    // Turns a lower-case ASCII letter into its capital by its distance from 'a', so it expects a
    // heading that is not empty and begins with such a letter.
    heading[0] = static_cast<char>(heading[0] - 'a' + 'A');
    Put(std::string("<section id=\"totals\">\n<h2>Totals</h2>\n<div class=\"scroll\"><table class=\"totals\">\n") +
        "<thead><tr><th>" + heading +
        "</th><th class=\"num\">Time</th><th class=\"num\">Share</th><th class=\"bar\"><span hidden>Bar</span></th></tr></thead>\n<tbody>\n");
    // Seconds of the groups past kMostAnswerRows. With 350 groups, 300 get rows of their own and
    // the last row reads "50 more", with their sum, so the body still adds up to all groups.
    Timestamp more = 0;
    for (std::size_t i = 0; i < r.groups.size(); ++i) {
      const GroupTotal& g = r.groups[i];
      if (i >= kMostAnswerRows) {
        more += g.seconds;
        continue;
      }
      AnswerRow(" data-group=\"" + std::to_string(g.group) + "\"", ClassOf(shownAs_[static_cast<std::size_t>(g.group)]),
                Escape(GroupLabel(g.name)), g.seconds, r.totals.tracked);
    }
    if (r.groups.size() > kMostAnswerRows) {
      AnswerRow(" class=\"more\" data-group=\"more\"", "other",
                std::to_string(r.groups.size() - kMostAnswerRows) + " more " +
                    (c_.grouping == Grouping::Category ? "categories" : "answers"),
                more, r.totals.tracked);
    }
    Put("</tbody>\n<tfoot>\n");
    TotalRow("tracked", "Tracked", r.totals.tracked);
    TotalRow("unanswered", "Unanswered", r.totals.unanswered);
    TotalRow("not running", "Not running", r.totals.notRunning);
    if (r.totals.away > 0) TotalRow("away", "Away", r.totals.away);
    if (r.totals.paused > 0) TotalRow("paused", "Paused", r.totals.paused);
    if (!c_.match.empty()) TotalRow("not matching", "Not matching", r.totals.unmatched);
    Put("</tfoot>\n</table></div>\n</section>\n");
    TargetTable(r);
  }

  // The header's lines of the views, where they are used.
  std::string ViewLines() const {
    std::string lines;
    if (!c_.match.empty()) lines += "<p class=\"meta\" id=\"filter\">Only " + Escape(ReportFormat::FilterText(c_)) + ".</p>\n";
    if (c_.dayStartsAt != 0) {
      lines += "<p class=\"meta\" id=\"day-starts\">Days start at " + ReportViews::ClockText(c_.dayStartsAt) + ".</p>\n";
    }
    return lines;
  }

  // The chart's hour marks, from the hour a day starts at.
  std::string AxisHours() const {
    std::string marks;
    for (int i = 0; i <= 4; ++i) {
      // The last mark is the day's end: "24:00" from midnight, as it always read.
      Timestamp at = c_.dayStartsAt + i * 6 * 3600;
      // With days starting at 4:00 the marks are 4:00, 10:00, 16:00, 22:00, and 28:00 wrapped
      // round to 4:00.
      if (c_.dayStartsAt != 0) at %= 24 * 3600;
      marks += "<span>" + std::to_string(at / 3600) + ":" + (at / 60 % 60 < 10 ? "0" : "") + std::to_string(at / 60 % 60) +
               "</span>";
    }
    return marks;
  }

  void TargetTable(const ReportResult& r) {
    std::vector<ReportFormat::TargetLine> lines = ReportFormat::SummaryTargets(c_, r);
    if (lines.empty()) return;
    Put("<section id=\"targets\">\n<h2>Targets</h2>\n<div class=\"scroll\"><table class=\"targets\">\n"
        "<thead><tr><th>Target</th><th class=\"num\">Time</th><th class=\"num\">Done</th><th class=\"num\">Left</th>"
        "<th class=\"num\">Over</th></tr></thead>\n<tbody>\n");
    for (const ReportFormat::TargetLine& line : lines) {
      const ReportViews::Progress& p = line.progress;
      // The attributes carry plain seconds and the cells the formatted text, so rounding or
      // decimal hours in the display lose nothing for a program reading the page.
      Put(std::string("<tr data-per=\"") + line.per + "\" data-target=\"" + Number(p.target) + "\" data-done=\"" +
          Number(p.done) + "\" data-left=\"" + Number(p.left()) + "\" data-over=\"" + Number(p.over()) + "\"><td>" +
          Duration(line.each, false) + (std::string(line.per) == "day" ? " a working day" : " a week") +
          "</td><td class=\"num\">" + Duration(p.target, false) + "</td><td class=\"num\">" + Duration(p.done, false) +
          "</td><td class=\"num\">" + Duration(p.left(), false) + "</td><td class=\"num\">" + Duration(p.over(), false) +
          "</td></tr>\n");
    }
    Put("</tbody>\n</table></div>\n</section>\n");
  }

  // A period's cells of the views, and their heads.
  int ViewColumns() const { return (c_.match.empty() ? 0 : 1) + (c_.targets.any() ? 3 : 0); }
  std::string ViewHeads() const {
    std::string heads;
    if (!c_.match.empty()) heads += "<th class=\"num\">Not match&shy;ing</th>";
    if (c_.targets.any()) heads += "<th class=\"num\">Target</th><th class=\"num\">Left</th><th class=\"num\">Over</th>";
    return heads;
  }
  std::string ViewData(const ReportResult& r, ReportRange::Period period, const PeriodRow& p) const {
    std::string data;
    if (!c_.match.empty()) data += " data-not-matching=\"" + Number(p.totals.unmatched) + "\"";
    if (c_.targets.any()) {
      ReportViews::Progress progress = ReportFormat::PeriodProgress(c_, r, period, p);
      data += " data-target=\"" + Number(progress.target) + "\" data-left=\"" + Number(progress.left()) +
              "\" data-over=\"" + Number(progress.over()) + "\"";
    }
    return data;
  }
  // The cells follow the order of the heads in ViewHeads; the two must change together, or numbers
  // would stand under the wrong heading.
  std::string ViewCells(const ReportResult& r, ReportRange::Period period, const PeriodRow& p) const {
    std::string cells;
    if (!c_.match.empty()) cells += "<td class=\"num\">" + Duration(p.totals.unmatched, false) + "</td>";
    if (c_.targets.any()) {
      ReportViews::Progress progress = ReportFormat::PeriodProgress(c_, r, period, p);
      cells += "<td class=\"num\">" + Duration(progress.target, false) + "</td><td class=\"num\">" +
               Duration(progress.left(), false) + "</td><td class=\"num\">" + Duration(progress.over(), false) + "</td>";
    }
    return cells;
  }

  void TotalRow(const char* kind, const char* label, Timestamp seconds) {
    // kind is a char pointer, so it is made a string to compare the text and not the addresses.
    Put(std::string("<tr class=\"") + (std::string(kind) == "tracked" ? "tracked" : "rest") + "\" data-kind=\"" + kind +
        "\" data-seconds=\"" + Number(seconds) + "\"><th>" + label + "</th><td class=\"num time\">" +
        Duration(seconds, false) + "</td><td></td><td class=\"bar\"></td></tr>\n");
  }

  void Periods(const char* id, Period period, const std::vector<PeriodRow>& rows, const ReportResult& r) {
    const ::Totals& all = r.totals;
    // Decided from the totals of the whole report and not row by row, so each row has as many
    // cells as the head, with a zero where a period had no such time.
    const bool away = all.away > 0, paused = all.paused > 0;
    const char* title = period == Period::Day ? "Per day" : period == Period::Week ? "Per week" : "Per month";
    Put(std::string("<section id=\"") + id + "\">\n<h2>" + title + "</h2>\n");
    if (rows.size() > kMostPeriodRows) {
      Put("<p class=\"meta\">" + std::to_string(rows.size()) +
          " rows are too many for a page: the text, CSV and JSON formats give them all.</p>\n</section>\n");
      return;
    }
    Put(std::string("<div class=\"scroll\"><table class=\"periods\" style=\"--numbers:") +
        std::to_string(std::min(3 + (away ? 1 : 0) + (paused ? 1 : 0) + ViewColumns(), kMostNarrowNumbers)) +
        "\">\n<thead><tr><th>" +
        (period == Period::Day ? "Day" : period == Period::Week ? "Week" : "Month") +
        "</th><th class=\"num\">Tracked</th><th class=\"num\">Un&shy;answered</th><th class=\"num\">Not running</th>" +
        (away ? "<th class=\"num\">Away</th>" : "") + (paused ? "<th class=\"num\">Paused</th>" : "") + ViewHeads() +
        "<th>Most time on</th></tr></thead>\n<tbody>\n");
    for (const PeriodRow& p : rows) {
      std::string top;
      // A negative group means no answer had time in the period. The last cell then stays
      // completely empty, which the narrow layout needs in order to hide it: its rule matches only
      // a cell without any content.
      if (p.topGroup >= 0) {
        top = Escape(GroupLabel(c_.answers->GroupName(p.topGroup))) + " (" + Duration(p.topSeconds, false) + ")";
      }
      const bool off = period == Period::Day && !WorkDay(p.firstDay);
      Put(std::string("<tr") + (off ? " class=\"dayoff\"" : "") + " data-first-day=\"" + ReportFormat::Date(p.firstDay) +
          "\" data-tracked=\"" + Number(p.totals.tracked) + "\" data-unanswered=\"" + Number(p.totals.unanswered) +
          "\" data-not-running=\"" + Number(p.totals.notRunning) + "\"" +
          (away ? " data-away=\"" + Number(p.totals.away) + "\"" : "") +
          (paused ? " data-paused=\"" + Number(p.totals.paused) + "\"" : "") + ViewData(r, period, p) + "><td>" +
          ReportFormat::PeriodLabel(period, p.firstDay) + "</td><td class=\"num\">" + Duration(p.totals.tracked, false) +
          "</td><td class=\"num\">" + Duration(p.totals.unanswered, false) + "</td><td class=\"num\">" +
          Duration(p.totals.notRunning, false) + "</td>" +
          (away ? "<td class=\"num\">" + Duration(p.totals.away, false) + "</td>" : "") +
          (paused ? "<td class=\"num\">" + Duration(p.totals.paused, false) + "</td>" : "") + ViewCells(r, period, p) +
          "<td class=\"name\">" +
          top + "</td></tr>\n");
    }
    Put("</tbody>\n</table></div>\n</section>\n");
  }

  ReportContext c_;
  Output& out_;
  ReportRange::Calendar dayCalendar_, weekCalendar_, monthCalendar_;
  // Start at opposite extremes so that the first stretch sets both, whatever its day; until then
  // last is below first, which is how Finish recognises an empty log.
  std::int64_t firstDay_ = INT64_MAX, lastDay_ = INT64_MIN;
  bool anyOff_ = false;
  // Rows per day, kept while the span allows them: each stretch, or blocks.
  bool keepDays_ = true, blocks_ = false;
  // Pieces held in all days together while blocks_ is false; it is not used after the change to
  // blocks.
  std::size_t pieces_ = 0;
  std::map<std::int64_t, DayRow> days_;
  bool keepWeeks_ = true;
  Level weeks_, months_;
  // At the end: what each group is drawn as, the top groups, the names.
  std::vector<int> shownAs_;
  std::vector<int> top_;
  std::size_t others_ = 0;
  std::vector<std::string> names_;
};

// The periods by groups as a plain table: a column per top group, then
// Other and Total, and a total row. Each cell carries its seconds.
void HtmlWriter::TableSection(const ReportResult& r) {
  PeriodTable t = MakePeriodTable(r.groups, *r.periods, *r.periodGroups, c_.top);
  const char* first = c_.period == ReportRange::Period::Day ? "Day" : c_.period == ReportRange::Period::Week ? "Week" : "Month";
  std::string head = std::string("<thead><tr><th>") + first + "</th>";
  for (std::size_t i = 0; i < t.names.size(); ++i) {
    head += "<th class=\"num name\" data-group=\"" + std::to_string(t.groups[i]) + "\">" + Escape(GroupLabel(t.names[i])) +
            "</th>";
  }
  if (t.hasOther) head += "<th class=\"num\">Other</th>";
  head += "<th class=\"num\">Total</th></tr></thead>\n";
  Put(std::string("<section id=\"table\">\n<h2>") + (c_.grouping == Grouping::Category ? "Categories" : "Answers") +
      " per " + ReportFormat::PeriodName(c_.period) + "</h2>\n<div class=\"scroll\"><table class=\"by-group\">\n" + head +
      "<tbody>\n");
  // Builds the cells of a body row or of the total row and also closes the tr, so callers open it
  // and write the first cell. Each row's cells stand in the order of t.groups, the order the head
  // was written in, and the Other cell appears under the same condition as its heading.
  auto cells = [&](const PeriodTable::Row& row) {
    std::string text;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      text += "<td class=\"num cell\" data-group=\"" + std::to_string(t.groups[i]) + "\" data-seconds=\"" +
              Number(row.cells[i]) + "\">" + Duration(row.cells[i], false) + "</td>";
    }
    if (t.hasOther) {
      text += "<td class=\"num other\" data-seconds=\"" + Number(row.other) + "\">" + Duration(row.other, false) + "</td>";
    }
    return text + "<td class=\"num total\" data-seconds=\"" + Number(row.total) + "\">" + Duration(row.total, false) +
           "</td></tr>\n";
  };
  for (const PeriodTable::Row& row : t.rows) {
    Put("<tr data-first-day=\"" + ReportFormat::Date(row.period->firstDay) + "\"><td>" +
        ReportFormat::PeriodLabel(c_.period, row.period->firstDay) + "</td>" + cells(row));
  }
  Put("</tbody>\n<tfoot>\n<tr class=\"tracked\"><th>Total</th>" + cells(t.totals) + "</tfoot>\n</table></div>\n</section>\n");
}

}  // namespace

// Escape is in the unnamed namespace and so cannot be called from other files; this makes the same
// escaping available to them.
std::string HtmlEscape(const std::string& text) { return Escape(text); }

std::unique_ptr<ReportWriter> MakeHtmlWriter(const ReportContext& context, Output& out) {
  return std::make_unique<HtmlWriter>(context, out);
}
