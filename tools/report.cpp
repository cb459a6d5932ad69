#include "report.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <sys/stat.h>

#include "answer_bytes.h"
#include "attribution.h"
#include "civil_time.h"
#include "day_rounding.h"
#include "log_location.h"
#include "log_merge.h"
#include "log_reader.h"
#include "parallel_scan.h"
#include "report_range.h"
#include "report_views.h"
#include "report_writer.h"
#include "tally.h"
#include "threaded_stretches.h"
#include "time_zone.h"
#include "working_time.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

constexpr Timestamp kMinute = 60;
// The width of text not going to a terminal.
constexpr int kFixedColumns = 80;
#ifdef _WIN32
constexpr bool kByteOrderMarkByDefault = true;
#else
constexpr bool kByteOrderMarkByDefault = false;
#endif
// Longer intervals than this are taken as this: ten years, far beyond any
// real setting, and far from overflowing.
constexpr long long kLongestIntervalMinutes = 10LL * 366 * 24 * 60;

bool IsDevice(unsigned mode) {
#ifdef S_IFBLK
  if ((mode & S_IFMT) == S_IFBLK) return true;
#endif
  return (mode & S_IFMT) == S_IFCHR;
}

// --week-start: the day's English name or its first three letters, in
// any case ("Monday", "mon", "SUN").
int WeekdayNumber(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  for (int i = 0; i < 7; ++i) {
    std::string full = CivilTime::WeekdayName(i);
    full[0] = static_cast<char>(full[0] - 'A' + 'a');
    if (lower == full || lower == full.substr(0, 3)) return i;
  }
  return -1;
}

// A log without a single LF but with CRs has the line ends of old Mac
// editors; VEK writes CR LF. Looked for only when a log gave no record.
bool LineEndsAreCarriageReturns(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  bool returns = false, feeds = false;
  char block[1 << 16];
  for (std::size_t got; !feeds && (got = std::fread(block, 1, sizeof block, file)) > 0;) {
    returns = returns || std::memchr(block, '\r', got) != nullptr;
    feeds = std::memchr(block, '\n', got) != nullptr;
  }
  std::fclose(file);
  return returns && !feeds;
}

// "YYYY-MM-DD HH:MM:SS" (or the date alone, meaning its midnight) as local time.
bool ParseNow(const std::string& text, TimeZone::LocalClock& clock, Timestamp* now) {
  std::int64_t days;
  if (!ReportRange::ParseDate(text.substr(0, 10), &days)) return false;
  int h = 0, m = 0, s = 0;
  if (text.size() > 10) {
    char rest;
    if (text.size() != 19 || std::sscanf(text.c_str() + 10, " %2d:%2d:%2d%c", &h, &m, &s, &rest) != 3 || h > 23 ||
        m > 59 || s > 59) {
      return false;
    }
  }
  *now = clock.ToInstant(days * CivilTime::kDay + h * 3600 + m * 60 + s, ReportRange::kOpenStart);
  return true;
}

// Starts the writer with the first stretch in range, so that a report with
// nothing to show writes nothing at all; hands it the stretches cut at
// local midnight when it shows them.
class WriterFeed : public StretchSink {
 public:
  WriterFeed(ReportRange::Calendar& days) : splitter_(days, pieces_), pieces_(*this) {}
  ReportWriter* writer = nullptr;
  bool begun = false;
  bool pieces = false;

  void Begin() {
    if (!begun) {
      writer->Begin();
      pieces = writer->WantsPieces();
    }
    begun = true;
  }
  void OnStretch(const Stretch& s) override {
    Begin();
    if (pieces) splitter_.OnStretch(s);
  }

 private:
  class Pieces : public StretchSink {
   public:
    explicit Pieces(WriterFeed& feed) : feed_(feed) {}
    void OnStretch(const Stretch& s) override { feed_.writer->OnPiece(s); }

   private:
    WriterFeed& feed_;
  };
  ReportRange::PeriodSplitter splitter_;
  Pieces pieces_;
};

// A setting's value in a message: no control character reaches the terminal.
std::string Shown(const std::string& value) {
  return AnswerText::Visible(AnswerText::Decode(value, AnswerText::Encoding::Auto));
}

// The targets of the options, before anything is read.
bool TargetOptions(const ReportOptions& o, ReportViews::Targets* targets, std::string* error) {
  struct Option {
    const std::string& text;
    const char* name;
    long long mostHours;
    Timestamp* value;
  };
  const Option options[] = {{o.targetDay, "--target-day", 24, &targets->day},
                            {o.targetWeek, "--target-week", 7 * 24, &targets->week}};
  for (const Option& option : options) {
    if (!option.text.empty() && !ReportViews::ParseHoursMinutes(option.text, option.mostHours, option.value)) {
      *error = std::string(option.name) + " '" + option.text + "' is not a time of the form H:MM (0:00 to " +
               std::to_string(option.mostHours) + ":00)";
      return false;
    }
  }
  return true;
}

// The targets no option gave from the settings file: TargetDay and
// TargetWeek (a value that cannot be read: none, with a warning), and the
// working days of WorkDays.
void TargetSettings(const ReportOptions& o, const std::string& settings, ReportViews::Targets* targets,
                    std::FILE* err) {
  struct Setting {
    bool given;
    const char* key;
    long long mostHours;
    Timestamp* value;
  };
  const Setting keys[] = {{!o.targetDay.empty(), "TargetDay", 24, &targets->day},
                          {!o.targetWeek.empty(), "TargetWeek", 7 * 24, &targets->week}};
  for (const Setting& k : keys) {
    std::string text;
    if (k.given || !LogLocation::ReadValue(settings, k.key, &text) || text.empty()) continue;
    if (!ReportViews::ParseHoursMinutes(text, k.mostHours, k.value)) {
      std::fprintf(err, "vek-report: %s: %s '%s' is not a time of the form H:MM (0:00 to %lld:00); no target used\n",
                   settings.c_str(), k.key, Shown(text).c_str(), k.mostHours);
      *k.value = 0;
    }
  }
  std::string days;
  if (targets->any() && LogLocation::ReadValue(settings, WorkingTime::kWorkDays, &days) &&
      !WorkingTime::ParseDays(days, &targets->workDays)) {
    std::fprintf(err, "vek-report: %s: WorkDays '%s' cannot be read; the targets count every day\n", settings.c_str(),
                 Shown(days).c_str());
  }
}

// The rows of a bill: the answers' times rounded per day, in place of the
// tallies' own, kept in `rounded` for as long as the result points at them.
struct RoundedRows {
  std::vector<PeriodRow> periods, days;
  std::vector<GroupSeconds> periodGroups, dayGroups;
};

// The tallies' own lists of groups are handed over and replaced.
void ApplyRounding(const DayRounding::DayAnswerTally& tally, const DayRounding::Rule& rule, const AnswerTable& answers,
                   PeriodTally* periods, PeriodTally* days, RoundedRows* rounded, ReportResult* result) {
  std::vector<DayRounding::RowsToRound> rows;
  if (result->periods != nullptr) {
    rounded->periods = *result->periods;
    rounded->periodGroups = periods->TakeRowGroups();
    rows.push_back({&rounded->periods, &rounded->periodGroups});
    result->periods = &rounded->periods;
    result->periodGroups = &rounded->periodGroups;
  }
  if (result->days != nullptr) {
    rounded->days = *result->days;
    rounded->dayGroups = days->TakeRowGroups();
    rows.push_back({&rounded->days, &rounded->dayGroups});
    result->days = &rounded->days;
    result->dayGroups = &rounded->dayGroups;
  }
  result->groups = DayRounding::RoundAll(tally, rule, answers, &result->totals.tracked, rows);
}

// Opens a log to read; kExitOk, else the exit status and the message.
// `found`: the log was looked for, not named.
int OpenLog(const std::string& name, bool found, std::FILE** file, std::string* message) {
  if (name == "-") {
    *file = stdin;
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    return kExitOk;
  }
  struct stat info;
  if (stat(name.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == S_IFDIR) {
    *message = "'" + name + "' is a folder, not a log";
    return kExitCannotRead;
  }
  *file = std::fopen(name.c_str(), "rb");
  if (*file == nullptr) {
    std::string why = std::strerror(errno);
    *message = "cannot read the log '" + name + "': " + why +
               (found ? " (name the log, or see --help for where it is looked for)" : "");
    return kExitCannotRead;
  }
  // A device (/dev/zero, NUL, CON) never ends or waits for typing; a pipe
  // is fine, it is how a log comes through <(...).
  if (fstat(fileno(*file), &info) == 0 && IsDevice(info.st_mode)) {
    std::fclose(*file);
    *message = "'" + name + "' is a device, not a log";
    return kExitCannotRead;
  }
  return kExitOk;
}

// The name of each log as --by log shows it: as given, unique without
// regard to case (the groups' rule), and with no ": " (the text before it is
// the group).
std::vector<std::string> LogLabels(const std::vector<std::string>& shown) {
  std::vector<std::string> labels, keys;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    std::string label = shown[i];
    for (std::size_t at; (at = label.find(": ")) != std::string::npos;) label.replace(at, 2, ":\u00a0");
    std::string base = label;
    for (int n = 2; std::find(keys.begin(), keys.end(), AnswerText::FoldCase(label)) != keys.end(); ++n) {
      label = base + " (" + std::to_string(n) + ")";
    }
    keys.push_back(AnswerText::FoldCase(label));
    labels.push_back(label);
  }
  return labels;
}

// --by log: each answer's stretch becomes the spelling "LOG: answer" of a
// table grouped by category, so that every view and format groups by the
// log, and the timeline still shows the answer.
class ByLog : public StretchSink, public MergedStretchSink {
 public:
  ByLog(const AnswerTable& read, AnswerTable& shown, std::vector<std::string> labels, StretchSink& next)
      : read_(read), shown_(shown), labels_(std::move(labels)), spellings_(labels_.size()), next_(next) {}
  void OnStretch(const Stretch& s) override { OnStretch(s, 0); }
  void OnStretch(const Stretch& s, int log) override {
    if (s.kind != Stretch::Kind::Answer) {
      next_.OnStretch(s);
      return;
    }
    std::vector<int>& map = spellings_[static_cast<std::size_t>(log)];
    if (s.spelling >= static_cast<int>(map.size())) map.resize(static_cast<std::size_t>(s.spelling) + 1, -1);
    int& to = map[static_cast<std::size_t>(s.spelling)];
    if (to < 0) to = shown_.Intern(labels_[static_cast<std::size_t>(log)] + ": " + GroupLabel(read_.Text(s.spelling)));
    Stretch mapped = s;
    mapped.spelling = to;
    next_.OnStretch(mapped);
  }

 private:
  const AnswerTable& read_;
  AnswerTable& shown_;
  std::vector<std::string> labels_;
  std::vector<std::vector<int>> spellings_;  // per log: read spelling to shown spelling
  StretchSink& next_;
};

// The merged stretches on to the range, whichever log they came from.
class PassOn : public MergedStretchSink {
 public:
  explicit PassOn(StretchSink& next) : next_(next) {}
  void OnStretch(const Stretch& s, int) override { next_.OnStretch(s); }

 private:
  StretchSink& next_;
};

// What reading one log gave.
struct LogRead {
  std::string shown;
  const Problems* problems;
  ReadOutcome read;
  std::int64_t records;
};

}  // namespace

int RunReport(const ReportOptions& o, std::FILE* err) {
  auto fail = [&](int status, const std::string& message) {
    std::fprintf(err, "vek-report: %s\n", message.c_str());
    return status;
  };

  std::string error;
  std::string zoneNotice;
  std::unique_ptr<TimeZone::Zone> zone = TimeZone::MakeZone(o.timeZone, &error, &zoneNotice);
  if (!zone) return fail(kExitUsage, error);
  if (!zoneNotice.empty()) std::fprintf(err, "vek-report: %s\n", zoneNotice.c_str());
  TimeZone::LocalClock clock(*zone);

  Timestamp now = static_cast<Timestamp>(std::time(nullptr));
  if (!o.now.empty() && !ParseNow(o.now, clock, &now)) {
    return fail(kExitUsage, "--now '" + o.now + "' is not of the form YYYY-MM-DD or YYYY-MM-DD HH:MM:SS");
  }
  int weekStart = WeekdayNumber(o.weekStart);
  if (weekStart < 0) {
    return fail(kExitUsage, "--week-start '" + o.weekStart +
                                "' is not a day of the week: monday, tuesday, wednesday, thursday, friday, saturday "
                                "or sunday (or mon, tue, ...; any case)");
  }
  Timestamp dayStartsAt = 0;
  if (!o.dayStarts.empty() && !ReportViews::ParseClock(o.dayStarts, &dayStartsAt)) {
    return fail(kExitUsage, "--day-starts '" + o.dayStarts + "' is not an hour of the form HH:MM (00:00 to 23:59)");
  }
  ReportViews::Filter filter;
  if (!o.match.empty() && !filter.Set(o.match, o.matchRegex, &error)) return fail(kExitUsage, error);
  if (o.matchRegex && o.match.empty()) return fail(kExitUsage, "--regex needs --match");
  ReportViews::Targets targets;
  if (!TargetOptions(o, &targets, &error)) return fail(kExitUsage, error);
  ReportRange::Range range;
  if (!ReportRange::Resolve(o.range, o.from, o.to, now, weekStart, clock, &range, &error, dayStartsAt)) {
    return fail(kExitUsage, error);
  }

  // The log, and its settings file for the interval.
  LogLocation::Found found;
  found.log = o.log;
  if (o.log.empty() && !LogLocation::Default(&found, &error)) return fail(kExitCannotRead, error);
  const bool standardInput = found.log == "-";
  // One log per machine, read as one diary: the first (named or found) and
  // those named after it, or those its settings file names besides.
  std::vector<std::string> names = {found.log};
  if (!o.log.empty()) {
    names.insert(names.end(), o.moreLogs.begin(), o.moreLogs.end());
  } else {
    std::vector<std::string> others;
    if (!LogLocation::OtherLogs(found.settings, &others, &error)) return fail(kExitCannotRead, error);
    names.insert(names.end(), others.begin(), others.end());
  }
  if (std::count(names.begin(), names.end(), std::string("-")) > 1) {
    return fail(kExitUsage, "standard input (-) can be read as one log only");
  }
  std::vector<std::unique_ptr<std::FILE, int (*)(std::FILE*)>> closers;
  std::vector<std::FILE*> files;
  for (const std::string& name : names) {
    std::FILE* opened = nullptr;
    std::string message;
    int status = OpenLog(name, o.log.empty(), &opened, &message);
    if (status != kExitOk) return fail(status, message);
    files.push_back(opened);
    closers.emplace_back(opened == stdin ? nullptr : opened, std::fclose);
  }

  AttributionRules rules;
  rules.now = now;
  rules.grace = o.graceMinutes * kMinute;
  rules.backward = o.backward;
  long long minutes = 60;
  const std::string settings = !o.settings.empty() ? o.settings
                               : o.log.empty()     ? found.settings
                               : standardInput     ? std::string()
                                                   : LogLocation::SettingsBeside(found.log);
  if (o.intervalMinutes >= 0) {
    minutes = o.intervalMinutes;
  } else {
    if (!o.settings.empty() && !LogLocation::IsFile(o.settings)) {
      return fail(kExitUsage, "no settings file '" + o.settings + "'");
    }
    long long read;
    if (LogLocation::ReadMinutes(settings, &read)) {
      // As VEK does: 0 or less asks about once a minute.
      minutes = read <= 0 ? 1 : read;
    }
  }
  if (minutes > kLongestIntervalMinutes) minutes = kLongestIntervalMinutes;
  rules.interval = minutes * kMinute;
  TargetSettings(o, settings, &targets, err);

  // The one pass: lines -> records -> stretches -> range -> tallies and writer.
  AnswerText::Encoding encoding = o.encoding == "utf-8"    ? AnswerText::Encoding::Utf8
                                  : o.encoding == "cp1252" ? AnswerText::Encoding::Cp1252
                                                           : AnswerText::Encoding::Auto;
  Grouping grouping = o.by == "category" ? Grouping::Category : Grouping::Answer;
  Format format = o.format == "csv" ? Format::Csv : o.format == "json" ? Format::Json : o.format == "html" ? Format::Html : Format::Text;
  AnswerTable answers(encoding, grouping);
  std::vector<std::string> shownNames;
  std::string logNames;
  for (const std::string& name : names) {
    shownNames.push_back(name == "-" ? "(standard input)" : name);
    logNames += (logNames.empty() ? "" : " + ") + shownNames.back();
  }
  std::vector<Problems> problems;
  problems.reserve(names.size());
  for (const std::string& shown : shownNames) problems.emplace_back(shown);
  // --by log: the views see the answers as "LOG: answer", grouped by the log.
  const bool byLog = o.by == "log";
  AnswerTable logAnswers(AnswerText::Encoding::Auto, Grouping::Category);
  AnswerTable& shownAnswers = byLog ? logAnswers : answers;
  if (o.allProblems) {
    for (Problems& p : problems) p.ShowEvery();
  }

  ReportContext context;
  context.logName = logNames;
  context.zoneName = zone->Describe();
  context.range = range;
  context.rules = rules;
  context.grouping = grouping;
  context.byLog = byLog;
  context.view = o.timeline ? View::Timeline : o.per.empty() ? View::Summary : View::Periods;
  context.period = o.per == "week" ? ReportRange::Period::Week : o.per == "month" ? ReportRange::Period::Month : ReportRange::Period::Day;
  context.weekStart = weekStart;
  // Days off are told apart on the HTML page: the diary's own working days
  // where its settings say, else Monday to Friday.
  std::string workDaysText;
  if (LogLocation::ReadWorkDays(settings, &context.workDays, &workDaysText)) {
    context.workDaysFrom = "WorkDays of " + settings;
  } else {
    context.workDaysFrom = workDaysText.empty() ? "no WorkDays setting beside the log"
                                                : "WorkDays '" + workDaysText + "' cannot be read";
  }
  context.answers = &shownAnswers;
  context.clock = &clock;
  // As the header shows it: UTF-8, whatever code page the command line came in.
  context.match = AnswerText::Decode(o.match, AnswerText::Encoding::Auto);
  context.matchRegex = o.matchRegex;
  context.targets = targets;
  context.dayStartsAt = dayStartsAt;
  context.table = o.table;
  context.top = o.top;
  context.decimalHours = o.hours == "decimal";
  context.rounding.step = o.roundMinutes * kMinute;
  context.rounding.mode = o.roundMode == "nearest" ? DayRounding::Mode::Nearest : DayRounding::Mode::Up;

  std::unique_ptr<Output> out;
  if (o.output.empty()) {
    out = Output::ToStandardOutput();
  } else {
    out = Output::ToFile(o.output);
  }
  const char* noColour = std::getenv("NO_COLOR");
  // "always" is the user's word, also into a pipe or a file (less -R);
  // "auto" only for a terminal that shows colour, and never with NO_COLOR.
  bool wantColour = format == Format::Text &&
                    (o.colour == "always" ||
                     (o.colour == "auto" && out->terminal() && (noColour == nullptr || noColour[0] == '\0')));
  context.colour = wantColour && (out->EnableColour() || o.colour == "always");
  // Text fits the terminal; COLUMNS, when set, overrides it; into a pipe or
  // a file a fixed width, so the same report gives the same bytes.
  const char* columns = std::getenv("COLUMNS");
  long wanted = columns != nullptr ? std::strtol(columns, nullptr, 10) : 0;
  context.columns = wanted > 0 && wanted < 10000 ? static_cast<int>(wanted)
                    : out->TerminalColumns() > 0 ? out->TerminalColumns()
                                                 : kFixedColumns;
  context.rawCsv = o.rawCsv;
  // Excel on Windows reads a CSV without the mark in the ANSI code page
  // ("KÃ¤se"); there a CSV is mostly opened in it, so vek-report.exe writes
  // the mark unless told not to. Unix tools take it for part of the first
  // field, so vek-report writes it only when asked. Never onto a console.
  context.byteOrderMark = format == Format::Csv && !out->terminal() && (o.bom < 0 ? kByteOrderMarkByDefault : o.bom > 0);
  std::unique_ptr<ReportWriter> writer = MakeWriter(format, context, *out);

  ReportRange::Calendar dayCalendar(clock, ReportRange::Period::Day, weekStart, dayStartsAt);
  ReportRange::Calendar periodCalendar(clock, context.period, weekStart, dayStartsAt);
  ReportRange::Calendar chartCalendar(clock, ReportRange::Period::Day, weekStart, dayStartsAt);
  SummaryTally summary(shownAnswers);
  PeriodTally periods(shownAnswers, periodCalendar);
  PeriodTally days(shownAnswers, dayCalendar);
  ReportRange::Calendar roundingCalendar(clock, ReportRange::Period::Day, weekStart, dayStartsAt);
  DayRounding::DayAnswerTally dayAnswers(shownAnswers, roundingCalendar);
  WriterFeed feed(chartCalendar);
  feed.writer = writer.get();
  FanOut fan;
  fan.Add(&summary);
  if (context.view == View::Periods) fan.Add(&periods);
  if (writer->WantsDays()) fan.Add(&days);
  if (context.rounding.step > 0) fan.Add(&dayAnswers);
  fan.Add(&feed);
  ReportRange::RangeClip clip(range, fan);
  // The filter comes last, on the groups the views show (with --by log,
  // the logs).
  ReportViews::FilterSink filtered(filter, shownAnswers, clip);
  StretchSink& kept = filter.active() ? static_cast<StretchSink&>(filtered) : clip;
  ByLog byLogFeed(answers, logAnswers, LogLabels(shownNames), kept);
  StretchSink& inRange = byLog ? static_cast<StretchSink&>(byLogFeed) : kept;
  std::vector<LogRead> reads;
  if (names.size() == 1) {
    Attribution attribution(rules, inRange);
    LogScan scan(clock, answers, problems[0], attribution);
    scan.LeaveOutAfter(now);
    ReadOutcome read = ScanLog(files[0], scan, *zone);
    scan.Finish();
    attribution.Finish();
    reads.push_back({shownNames[0], &problems[0], read, scan.records()});
  } else {
    // One log per machine, each read on a thread of its own while the merge
    // pulls its stretches (log_merge.h, threaded_stretches.h).
    std::vector<std::unique_ptr<ThreadedLogStretches>> logs;
    std::vector<StretchSource*> sources;
    for (std::size_t i = 0; i < names.size(); ++i) {
      logs.push_back(std::make_unique<ThreadedLogStretches>(files[i], *zone, answers, problems[i], rules));
      logs.back()->scan().LeaveOutAfter(now);
      sources.push_back(logs.back().get());
    }
    PassOn passOn(kept);
    MergeStretches(sources, rules.backward, byLog ? static_cast<MergedStretchSink&>(byLogFeed) : passOn);
    for (std::size_t i = 0; i < names.size(); ++i) {
      reads.push_back({shownNames[i], &problems[i], logs[i]->read(), logs[i]->scan().records()});
    }
  }
  filtered.Finish();
  periods.Finish();
  days.Finish();

  std::int64_t records = 0, problemLines = 0;
  for (const LogRead& r : reads) {
    records += r.records;
    problemLines += r.problems->Count();
  }
  auto notices = [&] {
    for (const LogRead& r : reads) {
      r.problems->Write(err);
      if (r.read.tornBytes > 0) {
        std::fprintf(err,
                     "vek-report: %s: the last line (%lld bytes) has no line end yet, as while VEK writes it; left out\n",
                     r.shown.c_str(), static_cast<long long>(r.read.tornBytes));
      }
      // One empty log among others: the report holds the others.
      if (reads.size() > 1 && r.records == 0 && records > 0 && !r.read.readError) {
        std::fprintf(err, "vek-report: '%s' holds no records\n", r.shown.c_str());
      }
    }
  };
  for (const LogRead& r : reads) {
    if (r.read.readError) {
      notices();
      return fail(kExitCannotRead, "reading '" + r.shown + "' failed before its end: " + std::strerror(errno));
    }
  }
  if (records == 0) {
    if (reads.size() == 1 && reads[0].read.lines <= 1 && !standardInput && LineEndsAreCarriageReturns(found.log)) {
      // Not read as line ends: VEK never writes them, and a CR inside a
      // line is an answer's own; one command converts the log.
      return fail(kExitEmptyLog, "'" + logNames +
                                     "' holds no records: its lines end in CR alone, not in CR LF as VEK writes "
                                     "them; save it with CR LF or LF line ends (or: tr '\\r' '\\n' < LOG | "
                                     "vek-report -)");
    }
    notices();
    return fail(kExitEmptyLog, (reads.size() == 1 ? "'" + logNames + "' holds no records" : "none of the logs holds a record") +
                                   std::string(problemLines > 0 ? " (see the lines above)" : ""));
  }
  if (summary.totals().All() == 0) {
    notices();
    return fail(kExitNothingInRange, std::string("nothing in the ") + (reads.size() == 1 ? "log" : "logs") +
                                         " falls in " + range.label);
  }

  ReportResult result;
  result.totals = summary.totals();
  result.groups = summary.Groups();
  if (context.view == View::Periods) {
    result.periods = &periods.rows();
    result.periodGroups = &periods.rowGroups();
  }
  if (writer->WantsDays()) {
    result.days = &days.rows();
    result.dayGroups = &days.rowGroups();
  }
  RoundedRows rounded;
  if (context.rounding.step > 0) ApplyRounding(dayAnswers, context.rounding, shownAnswers, &periods, &days, &rounded, &result);
  result.problemLines = problemLines;
  for (const LogRead& r : reads) result.problems.push_back(r.problems);
  result.firstDay = ReportRange::DayOf(clock, range.from > ReportRange::kOpenStart ? range.from : summary.first(), dayStartsAt);
  result.lastDay = ReportRange::DayOf(clock, (range.to < ReportRange::kOpenEnd ? range.to : summary.last()) - 1, dayStartsAt) + 1;
  feed.Begin();
  writer->Finish(result);
  bool written = out->Finish();
  notices();
  if (!written) return fail(kExitCannotWrite, out->error());
  if (o.strict && problemLines > 0) {
    return fail(kExitBadLines, std::to_string(problemLines) + " problem lines in the " +
                                   (reads.size() == 1 ? "log" : "logs") + " (--strict)");
  }
  return kExitOk;
}
