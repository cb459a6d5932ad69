// JSON through nlohmann-json. The stretches of a timeline are written one by
// one as they come, so a timeline of years needs no more memory than a day.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "answer_bytes.h"
#include "report_writer.h"

namespace {

using nlohmann::json;

constexpr int kSchemaVersion = 2;

const char* ProblemKind(Problems::Kind kind) {
  switch (kind) {
    case Problems::Kind::NotARecord: return "not_a_record";
    case Problems::Kind::Backwards: return "going_back";
    case Problems::Kind::WrongWeekday: return "wrong_weekday";
    case Problems::Kind::AfterNow: return "after_now";
    case Problems::Kind::ReturnInAnswer: return "return_in_answer";
  }
  return "not_a_record";
}

std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// Hundredths as the other formats round them; the shortest form of the
// double is then the two decimals.
json HoursOf(Timestamp seconds) { return json(static_cast<double>((seconds * 100 + 1800) / 3600) / 100.0); }

// --hours decimal: beside each "seconds" and "..._seconds" member its
// "hours" or "..._hours" in decimal hours, the seconds kept as they are.
void AddHours(json* value) {
  auto hours = [](const json& seconds) { return HoursOf(seconds.get<Timestamp>()); };
  if (value->is_array()) {
    for (json& item : *value) AddHours(&item);
    return;
  }
  if (!value->is_object()) return;
  json added = json::object();
  for (auto& [key, member] : value->items()) {
    const bool time = key == "seconds" || (key.size() > 8 && key.compare(key.size() - 8, 8, "_seconds") == 0);
    if (time && member.is_number_integer()) {
      added[key.substr(0, key.size() - 7) + "hours"] = hours(member);
    } else if (time && member.is_array()) {
      json list = json::array();
      for (const json& s : member) list.push_back(hours(s));
      added[key.substr(0, key.size() - 7) + "hours"] = list;
    } else {
      AddHours(&member);
    }
  }
  for (auto& [key, member] : added.items()) (*value)[key] = member;
}

class JsonWriter : public ReportWriter {
 public:
  JsonWriter(const ReportContext& context, Output& out) : c_(context), out_(out) {}

  bool WantsPieces() const override { return c_.view == View::Timeline; }

  void Begin() override {
    json range = {{"label", c_.range.label}};
    range["from"] = c_.range.from <= ReportRange::kOpenStart ? json(nullptr) : json(ReportFormat::IsoTime(*c_.clock, c_.range.from));
    range["to"] = c_.range.to >= ReportRange::kOpenEnd ? json(nullptr) : json(ReportFormat::IsoTime(*c_.clock, c_.range.to));
    // schema_version 2 added now, percent_of_tracked and the problems; a
    // reader of 1 finds every member it knew, as it was.
    json head = {{"schema_version", kSchemaVersion},
                 {"now", ReportFormat::IsoTime(*c_.clock, c_.rules.now)},
                 {"log", c_.logName},
                 {"time_zone", c_.zoneName},
                 {"range", range},
                 {"attribution", c_.rules.backward ? "backward" : "forward"},
                 {"interval_seconds", c_.rules.interval},
                 {"grace_seconds", c_.rules.grace},
                 {"grouping", ReportFormat::GroupingName(c_)}};
    if (!c_.match.empty()) head["match"] = {{"text", c_.match}, {"regular_expression", c_.matchRegex}};
    if (c_.dayStartsAt != 0) head["day_starts"] = ReportViews::ClockText(c_.dayStartsAt);
    if (c_.decimalHours) head["hours"] = "decimal";
    if (c_.rounding.step > 0) {
      head["rounding"] = {{"step_seconds", c_.rounding.step},
                          {"mode", c_.rounding.mode == DayRounding::Mode::Up ? "up" : "nearest"},
                          {"each", "answer per day"},
                          {"rule", ReportFormat::RoundingNote(c_.rounding)}};
    }
    std::string text = Dumped(head);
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
    out_.Write(std::string(any_ ? "," : "") + "\n" + Dumped(item));
    any_ = true;
  }

  void Finish(const ReportResult& r) override {
    if (WantsPieces()) out_.Write("\n]");
    json groups = json::array();
    for (const GroupTotal& g : r.groups) {
      // percent_of_tracked as the text and CSV show it; share_of_tracked, the
      // same as a fraction, stays for the readers of schema 1.
      groups.push_back({{"name", g.name},
                        {"seconds", g.seconds},
                        {"percent_of_tracked", std::stod(ReportFormat::Percent(g.seconds, r.totals.tracked))},
                        {"share_of_tracked", r.totals.tracked > 0 ? static_cast<double>(g.seconds) / static_cast<double>(r.totals.tracked) : 0.0}});
    }
    json problems = json::array();
    for (const Problems* log : r.problems) {
      for (const Problems::Shown& p : log->shown()) {
        json problem = {{"line", p.line},
                        {"kind", ProblemKind(p.kind)},
                        {"text", AnswerText::Decode(p.text, AnswerText::Encoding::Auto)},
                        {"reason", Problems::Reason(p)}};
        // Several logs: which one the line is in.
        if (r.problems.size() > 1) problem["log"] = log->fileName();
        problems.push_back(problem);
      }
    }
    json totals = {{"tracked_seconds", r.totals.tracked},
                   {"unanswered_seconds", r.totals.unanswered},
                   {"not_running_seconds", r.totals.notRunning}};
    AddAwayAndPaused(&totals, r.totals, r.totals);
    AddUnmatched(&totals, r.totals);
    json tail = {{"totals", totals},
                 {c_.byLog ? "logs" : c_.grouping == Grouping::Category ? "categories" : "answers", groups},
                 {"problem_lines", r.problemLines},
                 {"problems", problems}};
    if (c_.targets.any()) {
      json targets = json::array();
      for (const ReportFormat::TargetLine& line : ReportFormat::SummaryTargets(c_, r)) {
        targets.push_back({{"per", line.per}, {"each_seconds", line.each}, {"target_seconds", line.progress.target},
                           {"done_seconds", line.progress.done}, {"left_seconds", line.progress.left()},
                           {"over_seconds", line.progress.over()}});
      }
      tail["targets"] = targets;
    }
    std::string text = Dumped(tail);
    text[0] = ',';
    text.pop_back();  // the periods follow, one row at a time
    out_.Write(text);
    if (r.periods != nullptr) {
      // Row by row: years of days are thousands of rows, each small.
      out_.Write(",\"periods\":{\"per\":\"" + std::string(ReportFormat::PeriodName(c_.period)) + "\",\"rows\":[");
      bool first = true;
      const std::string groupsKey = c_.grouping == Grouping::Category ? "categories" : "answers";
      std::size_t index = 0;
      for (const PeriodRow& p : *r.periods) {
        json row = {{"first_day", ReportFormat::Date(p.firstDay)},
                    {"start", ReportFormat::IsoTime(*c_.clock, p.start)},
                    {"end", ReportFormat::IsoTime(*c_.clock, p.end)},
                    {"tracked_seconds", p.totals.tracked},
                    {"unanswered_seconds", p.totals.unanswered},
                    {"not_running_seconds", p.totals.notRunning}};
        AddAwayAndPaused(&row, p.totals, r.totals);
        AddUnmatched(&row, p.totals);
        if (c_.targets.any()) {
          ReportViews::Progress progress = ReportFormat::PeriodProgress(c_, r, c_.period, p);
          row["target_seconds"] = progress.target;
          row["left_seconds"] = progress.left();
          row["over_seconds"] = progress.over();
        }
        if (p.topGroup >= 0) row["most_time_on"] = {{"name", c_.answers->GroupName(p.topGroup)}, {"seconds", p.topSeconds}};
        out_.Write(first ? "\n" : ",\n");
        out_.Write(WithGroups(std::move(row), groupsKey, (*r.periodGroups)[index++]));
        first = false;
      }
      out_.Write("\n]}");
      if (c_.table) Table(r);
    }
    out_.Write("}\n");
  }

 private:
  std::string Dumped(json value) const {
    if (c_.decimalHours) AddHours(&value);
    return Dump(value);
  }

  // A period row as Dumped writes it with its groups' list as one more
  // member, the list written by hand: years of days by hundreds of answers
  // are millions of items, too many for a json object each.
  const std::string& WithGroups(json row, const std::string& key, const GroupSeconds& groups) {
    if (c_.decimalHours) AddHours(&row);
    std::string& text = text_;
    text.clear();
    text += '{';
    bool placed = false;
    // Members in the order of their names, as the json object keeps them.
    for (auto& [name, member] : row.items()) {
      if (!placed && key < name) {
        AddGroupList(key, groups);
        placed = true;
      }
      text.append("\"").append(name).append("\":").append(Dump(member)).append(",");
    }
    if (!placed) AddGroupList(key, groups);
    text.back() = '}';
    return text;
  }

  // "key":[{"name":...,"seconds":...}, ...], the most first (equal times by
  // name), with "hours" before "name" for --hours decimal; then a comma.
  void AddGroupList(const std::string& key, const GroupSeconds& groups) {
    if (names_.empty()) NameAll();
    sorted_.clear();
    for (const auto& [group, seconds] : groups) {
      if (seconds > 0) sorted_.push_back({seconds, names_[group].rank, group});
    }
    SortItems();
    std::string& text = text_;
    text.append("\"").append(key).append("\":[");
    char digits[24];
    for (const Item& item : sorted_) {
      text += '{';
      if (c_.decimalHours) text.append("\"hours\":").append(Dump(HoursOf(item.seconds))).append(",");
      text.append(names_[item.group].member);
      text.append(digits, std::to_chars(digits, digits + sizeof digits, item.seconds).ptr);
      text.append("},");
    }
    if (text.back() == ',') text.pop_back();
    text.append("],");
  }

  // The most first, equal times by name. Mostly as one number each, the
  // time (less than 2^40 seconds) then the rank (less than 2^24): a sort
  // of plain numbers is several times faster.
  void SortItems() {
    constexpr Timestamp kMostSeconds = Timestamp(1) << 40;
    constexpr int kMostRanks = 1 << 24;
    bool fits = static_cast<int>(names_.size()) < kMostRanks;
    for (const Item& item : sorted_) fits = fits && item.seconds < kMostSeconds;
    if (!fits) {
      std::sort(sorted_.begin(), sorted_.end(), [](const Item& a, const Item& b) {
        return a.seconds != b.seconds ? a.seconds > b.seconds : a.rank < b.rank;
      });
      return;
    }
    keys_.clear();
    for (const Item& item : sorted_) {
      keys_.push_back(static_cast<std::uint64_t>(kMostSeconds - 1 - item.seconds) << 24 | static_cast<std::uint64_t>(item.rank));
    }
    std::sort(keys_.begin(), keys_.end());
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      // Equal ranks are equal names: which group of the name is the same.
      int rank = static_cast<int>(keys_[i] & (kMostRanks - 1));
      sorted_[i] = {kMostSeconds - 1 - static_cast<Timestamp>(keys_[i] >> 24), rank, groupOfRank_[rank]};
    }
  }

  struct GroupName {
    std::string member;  // "name":"...","seconds": with the name as nlohmann writes it
    int rank = 0;        // in the order of the names; equal names, equal ranks
  };
  struct Item {
    Timestamp seconds;
    int rank;
    int group;
  };
  // Every group's name once: all groups are known when the rows are written.
  void NameAll() {
    const int count = c_.answers->GroupCount();
    std::vector<std::string> shown;
    std::vector<int> order;
    names_.resize(static_cast<std::size_t>(count));
    for (int g = 0; g < count; ++g) {
      shown.push_back(c_.answers->GroupName(g));
      names_[g].member = "\"name\":" + Dump(json(shown.back())) + ",\"seconds\":";
      order.push_back(g);
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) { return shown[a] < shown[b]; });
    groupOfRank_.assign(order.size(), 0);
    for (std::size_t i = 0; i < order.size(); ++i) {
      names_[order[i]].rank = i > 0 && shown[order[i]] == shown[order[i - 1]] ? names_[order[i - 1]].rank : static_cast<int>(i);
      groupOfRank_[names_[order[i]].rank] = order[i];
    }
  }

  // The table of periods by groups: the columns' names, and per row (and
  // in the totals) the columns' seconds, then other and total.
  void Table(const ReportResult& r) {
    PeriodTable t = MakePeriodTable(r.groups, *r.periods, *r.periodGroups, c_.top);
    auto cells = [&](const PeriodTable::Row& row) {
      json item = {{"seconds", row.cells}, {"other_seconds", row.other}, {"total_seconds", row.total}};
      if (row.period != nullptr) item["first_day"] = ReportFormat::Date(row.period->firstDay);
      return item;
    };
    json rows = json::array();
    for (const PeriodTable::Row& row : t.rows) rows.push_back(cells(row));
    json table = {{"columns", t.names}, {"has_other", t.hasOther}, {"rows", rows}, {"totals", cells(t.totals)}};
    out_.Write(",\"table\":" + Dumped(table));
  }

  // Members only where the report has such time: `all` is its totals.
  static void AddAwayAndPaused(json* object, const Totals& t, const Totals& all) {
    if (all.away > 0) (*object)["away_seconds"] = t.away;
    if (all.paused > 0) (*object)["paused_seconds"] = t.paused;
  }
  // Under a filter: the time of the answers it leaves out.
  void AddUnmatched(json* object, const Totals& t) const {
    if (!c_.match.empty()) (*object)["not_matching_seconds"] = t.unmatched;
  }

  ReportContext c_;
  Output& out_;
  bool any_ = false;
  std::vector<GroupName> names_;  // by group
  std::vector<Item> sorted_;
  std::vector<std::uint64_t> keys_;
  std::vector<int> groupOfRank_;
  std::string text_;
};

}  // namespace

std::unique_ptr<ReportWriter> MakeJsonWriter(const ReportContext& context, Output& out) {
  return std::make_unique<JsonWriter>(context, out);
}
