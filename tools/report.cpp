#include "report.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <sys/stat.h>

#include "attribution.h"
#include "civil_time.h"
#include "log_location.h"
#include "log_reader.h"
#include "parallel_scan.h"
#include "report_range.h"
#include "report_writer.h"
#include "tally.h"
#include "time_zone.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

constexpr Timestamp kMinute = 60;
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
// lower case ("monday", "mon").
int WeekdayNumber(const std::string& name) {
  for (int i = 0; i < 7; ++i) {
    std::string full = CivilTime::WeekdayName(i);
    full[0] = static_cast<char>(full[0] - 'A' + 'a');
    if (name == full || name == full.substr(0, 3)) return i;
  }
  return -1;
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
  if (weekStart < 0) return fail(kExitUsage, "--week-start '" + o.weekStart + "' is not a day of the week");
  ReportRange::Range range;
  if (!ReportRange::Resolve(o.range, o.from, o.to, now, weekStart, clock, &range, &error)) {
    return fail(kExitUsage, error);
  }

  // The log, and its settings file for the interval.
  LogLocation::Found found;
  found.log = o.log;
  if (o.log.empty() && !LogLocation::Default(&found, &error)) return fail(kExitCannotRead, error);
  const bool standardInput = found.log == "-";
  std::FILE* file = nullptr;
  if (standardInput) {
    file = stdin;
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
#endif
  } else {
    struct stat info;
    if (stat(found.log.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == S_IFDIR) {
      return fail(kExitCannotRead, "'" + found.log + "' is a folder, not a log");
    }
    file = std::fopen(found.log.c_str(), "rb");
    if (file == nullptr) {
      std::string why = std::strerror(errno);
      return fail(kExitCannotRead, "cannot read the log '" + found.log + "': " + why +
                                       (o.log.empty() ? " (name the log, or see --help for where it is looked for)" : ""));
    }
    // A device (/dev/zero, NUL, CON) never ends or waits for typing; a pipe
    // is fine, it is how a log comes through <(...).
    if (fstat(fileno(file), &info) == 0 && IsDevice(info.st_mode)) {
      std::fclose(file);
      return fail(kExitCannotRead, "'" + found.log + "' is a device, not a log");
    }
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(standardInput ? nullptr : file, std::fclose);

  AttributionRules rules;
  rules.now = now;
  rules.grace = o.graceMinutes * kMinute;
  rules.backward = o.backward;
  long long minutes = 60;
  if (o.intervalMinutes >= 0) {
    minutes = o.intervalMinutes;
  } else {
    std::string settings = !o.settings.empty() ? o.settings
                           : o.log.empty()     ? found.settings
                           : standardInput     ? std::string()
                                               : LogLocation::SettingsBeside(found.log);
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

  // The one pass: lines -> records -> stretches -> range -> tallies and writer.
  AnswerText::Encoding encoding = o.encoding == "utf-8"    ? AnswerText::Encoding::Utf8
                                  : o.encoding == "cp1252" ? AnswerText::Encoding::Cp1252
                                                           : AnswerText::Encoding::Auto;
  Grouping grouping = o.by == "category" ? Grouping::Category : Grouping::Answer;
  Format format = o.format == "csv" ? Format::Csv : o.format == "json" ? Format::Json : o.format == "html" ? Format::Html : Format::Text;
  AnswerTable answers(encoding, grouping);
  std::string shownName = standardInput ? "(standard input)" : found.log;
  Problems problems(shownName);

  ReportContext context;
  context.logName = shownName;
  context.zoneName = zone->Describe();
  context.range = range;
  context.rules = rules;
  context.grouping = grouping;
  context.view = o.timeline ? View::Timeline : o.per.empty() ? View::Summary : View::Periods;
  context.period = o.per == "week" ? ReportRange::Period::Week : o.per == "month" ? ReportRange::Period::Month : ReportRange::Period::Day;
  context.answers = &answers;
  context.clock = &clock;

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
  std::unique_ptr<ReportWriter> writer = MakeWriter(format, context, *out);

  ReportRange::Calendar dayCalendar(clock, ReportRange::Period::Day, weekStart);
  ReportRange::Calendar periodCalendar(clock, context.period, weekStart);
  ReportRange::Calendar chartCalendar(clock, ReportRange::Period::Day, weekStart);
  SummaryTally summary(answers);
  PeriodTally periods(answers, periodCalendar);
  PeriodTally days(answers, dayCalendar);
  WriterFeed feed(chartCalendar);
  feed.writer = writer.get();
  FanOut fan;
  fan.Add(&summary);
  if (context.view == View::Periods) fan.Add(&periods);
  if (writer->WantsDays()) fan.Add(&days);
  fan.Add(&feed);
  ReportRange::RangeClip clip(range, fan);
  Attribution attribution(rules, clip);
  LogScan scan(clock, answers, problems, attribution);
  scan.LeaveOutAfter(now);

  ReadOutcome read = ScanLog(file, scan, *zone);
  scan.Finish();
  attribution.Finish();
  periods.Finish();
  days.Finish();

  auto notices = [&] {
    problems.Write(err);
    if (read.tornBytes > 0) {
      std::fprintf(err,
                   "vek-report: %s: the last line (%lld bytes) has no line end yet, as while VEK writes it; left out\n",
                   shownName.c_str(), static_cast<long long>(read.tornBytes));
    }
  };
  if (read.readError) {
    notices();
    return fail(kExitCannotRead, "reading '" + shownName + "' failed before its end: " + std::strerror(errno));
  }
  if (scan.records() == 0) {
    notices();
    return fail(kExitEmptyLog, "'" + shownName + "' holds no records" +
                                   (problems.Count() > 0 ? " (see the lines above)" : ""));
  }
  if (summary.totals().All() == 0) {
    notices();
    return fail(kExitNothingInRange, "nothing in the log falls in " + range.label);
  }

  ReportResult result;
  result.totals = summary.totals();
  result.groups = summary.Groups();
  if (context.view == View::Periods) result.periods = &periods.rows();
  if (writer->WantsDays()) result.days = &days.rows();
  result.problemLines = problems.Count();
  feed.Begin();
  writer->Finish(result);
  bool written = out->Finish();
  notices();
  if (!written) return fail(kExitCannotWrite, out->error());
  if (o.strict && problems.Count() > 0) {
    return fail(kExitBadLines, std::to_string(problems.Count()) + " problem lines in the log (--strict)");
  }
  return kExitOk;
}
