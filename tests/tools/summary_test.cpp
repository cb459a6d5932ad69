// The summary window's numbers against vek-report's: each log of the table
// is read by Summary::Read and by vek-report (JSON) for today and for this
// week, with the same now and zone; names and seconds must be the same.
#include "summary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "civil_time.h"
#include "log_record.h"
#include "report.h"
#include "report_writer.h"
#include "status_line.h"
#include "tally.h"
#include "report_in_process.h"
#include "test_support.h"
#include "time_zone.h"

namespace {

using report_test::Answer;
using report_test::Quit;
using report_test::Away;
using report_test::Paused;

// A POSIX zone rule with no offset and no daylight part. RuleZone parses the same text that
// vek-report gets as --tz, so both readings use one zone.
constexpr const char* kUtc = "UTC0";
// POSIX counts offsets westward, so CET-1 is an hour east of UTC. Summer time runs from the last
// Sunday of March to the last of October, which in 2027 are the 28th and the 31st, the days the
// two Berlin cases use.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

// "Wed Jan 13 09:00:00 2027": the stamp VEK writes for that local time.
std::string Stamp(int year, int month, int day, int hour, int minute, int second = 0) {
  // The weekday is worked out from the date, so a stamp can't name a wrong day.
  LogRecord::LocalFields f{year, month, day, hour, minute, second,
                           CivilTime::WeekdayOfDays(CivilTime::DaysFromDate(year, month, day))};
  // One char more than the stamp, for the terminating zero the return needs to build its string.
  char stamp[LogRecord::kStampLength + 1];
  EXPECT_TRUE(LogRecord::FormatStamp(f, stamp));
  return stamp;
}

// Wednesday 13 January 2027 in the week from Monday 11th; now is 14:20.
std::string Jan(int day, int hour, int minute, const std::string& text) {
  return Answer(Stamp(2027, 1, day, hour, minute), text);
}

// `days` days of records every `step` minutes from 08:00 to 18:00, ending
// the day before `lastDay` of January 2027 and going back from it.
std::string History(int lastDay, int days, int step, const std::vector<std::string>& answers) {
  // Going by day numbers carries the loop over month and year ends: History(11, 28, 5, ...) starts
  // on 14 December 2026 and ends on 10 January.
  std::string log;
  int n = 0;
  for (std::int64_t d = CivilTime::DaysFromDate(2027, 1, lastDay) - days; d < CivilTime::DaysFromDate(2027, 1, lastDay);
       ++d) {
    int y, m, dd;
    CivilTime::DateFromDays(d, &y, &m, &dd, nullptr);
    for (int minute = 8 * 60; minute < 18 * 60; minute += step) {
      // n runs on from day to day, so the answers take turns over the whole history instead of
      // starting again each morning.
      log += Answer(Stamp(y, m, dd, minute / 60, minute % 60), answers[n++ % answers.size()]);
    }
    // The minute loop stops short of 18:00, so this marker comes after the day's last answer and
    // closes the day; without it that answer would be followed directly by the next morning's.
    log += Quit(Stamp(y, m, dd, 18, 0));
  }
  return log;
}

// Records every seven minutes from Monday 08:00 through both nights to Wednesday 14:15, the last
// step before now. The 13 names take turns, so no two neighbours have the same answer, and each
// name comes back many times.
std::string EveryRecordAnother() {
  std::string log;
  int n = 0;
  for (int minute = 8 * 60; minute < 24 * 60 * 2 + 14 * 60 + 19; minute += 7) {
    // Minutes count from Monday's midnight: 1446 gives day 12 and minute 6 of it, a record at
    // 00:06 on Tuesday.
    int day = 11 + minute / (24 * 60), inDay = minute % (24 * 60);
    log += Jan(day, inDay / 60, inDay % 60, "Task " + std::to_string(n++ % 13));
  }
  return log;
}

// One row of the table. The fields are filled by position, so a row that sets a later one, such as
// the interval, must also spell out the zone and now before it.
struct Case {
  const char* name;
  std::string log;
  const char* zone = kUtc;
  // A wall-clock time in the case's zone. The test turns it into an instant for Summary and into
  // text for --now, so both sides start from this one value.
  CivilTime::Moment now = {2027, 1, 13, 14, 20, 0};
  // In minutes, as --interval takes it; Summary::Request gets it times 60.
  int intervalMinutes = 60;
  bool readsTail = false;  // a record lies well before either range: reading starts after it
};

// Every log is read for both ranges, so a row has to suit each: with the default now, today is the
// 13th and the week starts on Monday the 11th.
std::vector<Case> Cases() {
  // In the autumn case the hour from 02:00 comes twice: 02:20 written after 02:50 can only keep
  // the order as the second reading, and 02:40 then follows it. "Stra\xDF" "e" stays in two pieces
  // because a hex escape takes in every hex digit after it, and e is one.
  std::vector<Case> cases = {
      {"an ordinary day",
       Jan(11, 9, 0, "Mail") + Jan(11, 10, 0, "Code") + Quit(Stamp(2027, 1, 11, 17, 0)) + Jan(13, 9, 0, "Mail") +
           Jan(13, 9, 30, "Code") + Jan(13, 12, 0, "Mail") + Quit(Stamp(2027, 1, 13, 12, 10)) +
           Jan(13, 14, 0, "Lunch")},
      {"answers changing at every record", EveryRecordAnother()},
      {"a quit marker before the range, and one in it",
       Jan(12, 22, 0, "Late") + Quit(Stamp(2027, 1, 12, 23, 0)) + Jan(13, 9, 0, "Early") +
           Quit(Stamp(2027, 1, 13, 9, 40)) + Jan(13, 11, 0, "Again")},
      {"an answer of yesterday reaching into today", Jan(12, 23, 50, "Late") + Jan(13, 0, 30, "Early")},
      {"unanswered gaps", Jan(13, 8, 0, "A") + Jan(13, 11, 0, "B") + Jan(13, 14, 0, "C")},
      {"the log going back in time before the range",
       History(11, 10, 20, {"Work", "Mail"}) + Jan(6, 9, 0, "Back") + Jan(6, 9, 30, "Back") + Jan(12, 10, 0, "A") +
           Jan(13, 9, 0, "B"),
       kUtc, {2027, 1, 13, 14, 20, 0}, 60, true},
      {"the log going back in time inside the range",
       Jan(13, 10, 0, "A") + Jan(13, 11, 0, "B") + Jan(13, 9, 30, "C") + Jan(13, 12, 0, "D") + Jan(13, 12, 30, "E")},
      {"non-ASCII and Windows-1252 answers",
       Jan(12, 9, 0, "Caf\xC3\xA9") + Jan(12, 9, 20, "Caf\xE9") + Jan(12, 9, 40, "CAF\xC3\x89") +
           Jan(12, 10, 0, "Caf\xC3\xA9") + Jan(13, 9, 0, "Stra\xDF" "e") + Jan(13, 9, 10, "\xE6\x97\xA5\xE6\x9C\xAC") +
           Jan(13, 9, 50, "") + Jan(13, 10, 0, "-quit-") + Jan(13, 10, 30, "\x80 \x9F")},
      {"a week across the spring change",
       Answer(Stamp(2027, 3, 22, 9, 0), "Monday") + Answer(Stamp(2027, 3, 27, 22, 0), "Saturday") +
           Answer(Stamp(2027, 3, 28, 1, 30), "B") + Answer(Stamp(2027, 3, 28, 1, 59), "C") +
           Answer(Stamp(2027, 3, 28, 2, 30), "in the gap") + Answer(Stamp(2027, 3, 28, 3, 30), "D") +
           Answer(Stamp(2027, 3, 28, 10, 0), "E"),
       kBerlin, {2027, 3, 28, 12, 0, 0}},
      {"a week across the autumn change",
       Answer(Stamp(2027, 10, 25, 9, 0), "Monday") + Answer(Stamp(2027, 10, 31, 1, 30), "A") +
           Answer(Stamp(2027, 10, 31, 2, 10), "B") + Answer(Stamp(2027, 10, 31, 2, 50), "C") +
           Answer(Stamp(2027, 10, 31, 2, 20), "D") + Answer(Stamp(2027, 10, 31, 2, 40), "E") +
           Answer(Stamp(2027, 10, 31, 3, 10), "F"),
       kBerlin, {2027, 10, 31, 12, 0, 0}},
      {"an empty log", ""},
      {"only lines before the range", History(1, 20, 30, {"Old", "Older"}), kUtc, {2027, 1, 13, 14, 20, 0}, 60, true},
      {"a torn last line", Jan(13, 9, 0, "A") + Jan(13, 10, 0, "B") + Stamp(2027, 1, 13, 11, 0) + "\tTorn"},
      {"weeks of history before the range",
       "not a record\r\n" + History(11, 28, 5, {"Work", "Mail", "Code"}) + Jan(11, 9, 0, "Work") +
           Jan(13, 9, 0, "Mail"),
       kUtc, {2027, 1, 13, 14, 20, 0}, 60, true},
      {"records after now", Jan(13, 9, 0, "A") + Jan(13, 14, 30, "Soon") + Jan(13, 18, 0, "Later")},
      {"a quit marker as the last line", Jan(13, 9, 0, "A") + Stamp(2027, 1, 13, 9, 30) + "\t-quit-\r\n"},
      {"a byte-order mark and LF line ends",
       "\xEF\xBB\xBF" + Stamp(2027, 1, 13, 9, 0) + "\tA\n" + Stamp(2027, 1, 13, 9, 20) + "\tB\n"},
      {"a short interval", Jan(13, 9, 0, "A") + Jan(13, 9, 3, "B") + Jan(13, 9, 30, "C"), kUtc,
       {2027, 1, 13, 14, 20, 0}, 2},
      {"away in the middle of today",
       Jan(13, 9, 0, "Mail") + Away(Stamp(2027, 1, 13, 9, 40)) + Jan(13, 10, 50, "Code") + Jan(13, 11, 30, "Mail")},
      {"a pause from yesterday evening into today",
       Jan(12, 16, 0, "Mail") + Paused(Stamp(2027, 1, 12, 17, 0)) + Jan(13, 8, 0, "Code") +
           Away(Stamp(2027, 1, 13, 8, 30)) + Jan(13, 9, 0, "Code") + Paused(Stamp(2027, 1, 13, 12, 0)) +
           Jan(13, 13, 0, "Mail")},
      {"-away- and -paused- typed, and a pause marker as the last line",
       Jan(13, 9, 0, "-away-") + Jan(13, 9, 30, "-paused-") + Jan(13, 10, 0, "Mail") + Stamp(2027, 1, 13, 10, 20) +
           "\t-paused-\r\n"},
      {"away time before the range, and a marker going back inside it",
       History(11, 5, 30, {"Work"}) + Away(Stamp(2027, 1, 12, 18, 0)) + Jan(13, 9, 0, "A") +
           Away(Stamp(2027, 1, 13, 8, 30)) + Jan(13, 9, 30, "B"),
       kUtc, {2027, 1, 13, 14, 20, 0}, 60, true},
  };
  return cases;
}

// What one run left behind. The document stays null when the run wrote no output, and is a
// discarded value when the output was not JSON; err holds the messages, shown when a status is not
// the expected one.
struct Report {
  int status;
  nlohmann::json doc;
  std::string err;
};

// Runs the tool's own parsing and reporting inside this process, with its output and messages
// going to files in the scratch folder. Each call replaces the files of the one before.
Report RunVekReport(const std::string& log, const char* range, const char* zone, const std::string& now, int interval,
                    const test_support::ScratchDir& dir) {
  std::vector<std::string> all = {"vek-report", log,    "-r",           range, "-f", "json", "--tz", zone,
                                  "--now",      now,    "--interval",   std::to_string(interval),
                                  "-o",         dir.File("out.json")};
  std::vector<char*> argv;
  // The pointers lead into the strings of `all`, which must not grow or change until the command
  // line has been parsed.
  for (std::string& a : all) argv.push_back(&a[0]);
  std::string errPath = dir.File("err");
  std::FILE* err = std::fopen(errPath.c_str(), "wb");
  // A run that ends without output would otherwise leave the previous case's report here to be
  // read as its own. On the first call there is nothing to remove, so the result is ignored.
  std::remove(dir.File("out.json").c_str());
  ReportOptions options;
  int status = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &options, err, err);
  // A negative status means the command line was accepted and the report is still to be made;
  // anything else is already the exit status.
  if (status < 0) status = RunReport(options, err);
  // Closed before it is read back, since messages may still sit in the stream's buffer.
  std::fclose(err);
  Report report{status, nullptr, test_support::ReadBytes(errPath)};
  std::string out = test_support::ReadBytes(dir.File("out.json"));
  // The last argument turns exceptions off: bad JSON gives a discarded value, which the comparison
  // checks for, instead of ending the test.
  if (!out.empty()) report.doc = nlohmann::json::parse(out, nullptr, false);
  return report;
}

// Takes rule text only, not zone names, and so depends on neither the system's zone database nor
// TZ.
std::unique_ptr<TimeZone::Zone> RuleZone(const char* text) {
  TimeZone::Rule rule;
  EXPECT_TRUE(TimeZone::ParseRule(text, &rule)) << text;
  return TimeZone::ZoneOfRule(rule);
}

std::string NowText(const CivilTime::Moment& m) {
  char date[CivilTime::kDateTextSize];
  CivilTime::FormatDate(CivilTime::DaysFromDate(m.year, m.month, m.day), date);
  // The braces make a string of these two characters; parentheses would mean a count and a fill
  // character. It serves 0 to 99: 9 becomes "09".
  auto two = [](int n) { return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; };
  return std::string(date) + " " + two(m.hour) + ":" + two(m.minute) + ":" + two(m.second);
}

// Compares in stages: status, range, totals, then rows. A failed ASSERT leaves only this function,
// so the caller's loop goes on with the next range or case.
void ExpectSameAsVekReport(const Summary::Result& s, const Report& r, TimeZone::LocalClock& clock) {
  ASSERT_EQ(s.status, Summary::Result::Status::Ok);
  // Here vek-report has no totals to compare. The summary treats the same situation as a success
  // with no rows and no time.
  if (r.status == kExitEmptyLog || r.status == kExitNothingInRange) {
    EXPECT_TRUE(s.rows.empty());
    EXPECT_EQ(s.tracked + s.unanswered + s.notRunning + s.away + s.paused, 0);
    return;
  }
  ASSERT_EQ(r.status, kExitOk) << r.err;
  ASSERT_FALSE(r.doc.is_discarded());
  EXPECT_EQ(ReportFormat::IsoTime(clock, s.from), r.doc["range"]["from"]);
  EXPECT_EQ(ReportFormat::IsoTime(clock, s.to), r.doc["range"]["to"]);
  const nlohmann::json& totals = r.doc["totals"];
  EXPECT_EQ(s.tracked, totals["tracked_seconds"].get<Timestamp>());
  EXPECT_EQ(s.unanswered, totals["unanswered_seconds"].get<Timestamp>());
  EXPECT_EQ(s.notRunning, totals["not_running_seconds"].get<Timestamp>());
  // vek-report has these members only where there is such time.
  EXPECT_EQ(s.away, totals.value("away_seconds", Timestamp{0}));
  EXPECT_EQ(s.paused, totals.value("paused_seconds", Timestamp{0}));
  // The default of zero above can't tell a missing member from one that is zero, so presence is
  // checked by itself.
  EXPECT_EQ(totals.contains("away_seconds"), s.away > 0);
  EXPECT_EQ(totals.contains("paused_seconds"), s.paused > 0);

  // The rows expected, in order: the answers as the JSON lists them, then unanswered, not running,
  // away and paused, each only if it has time. Time and share texts stay blank here because the
  // loop below works them out.
  std::vector<Summary::Row> expected;
  for (const nlohmann::json& g : r.doc["answers"]) {
    // The JSON has the group's plain name, while a summary row holds its label, so the name goes
    // through GroupLabel first.
    std::string name = GroupLabel(g["name"].get<std::string>());
    expected.push_back({Summary::Row::Kind::Answer, name, g["seconds"].get<Timestamp>(), "", ""});
  }
  // These seconds come from the summary itself, having been held against the totals above; what is
  // tested from here is that the row exists and stands in its place.
  if (s.unanswered > 0) expected.push_back({Summary::Row::Kind::Unanswered, "", s.unanswered, "", ""});
  if (s.notRunning > 0) expected.push_back({Summary::Row::Kind::NotRunning, "", s.notRunning, "", ""});
  if (s.away > 0) expected.push_back({Summary::Row::Kind::Away, "", s.away, "", ""});
  if (s.paused > 0) expected.push_back({Summary::Row::Kind::Paused, "", s.paused, "", ""});
  // The loop indexes the summary's rows by the expected count, so a difference in size has to stop
  // here.
  ASSERT_EQ(s.rows.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const Summary::Row& row = s.rows[i];
    EXPECT_EQ(row.kind, expected[i].kind);
    EXPECT_EQ(row.answer, expected[i].answer);
    EXPECT_EQ(row.seconds, expected[i].seconds);
    char time[kHoursMinutesSize];
    FormatHoursMinutes(row.seconds, time);
    EXPECT_EQ(row.time, time);
    if (row.kind == Summary::Row::Kind::Answer) {
      // Answers come first among the rows, so i is also the index in the JSON list. The JSON gives
      // a fraction, hence the 100.
      double share = 100 * r.doc["answers"][i]["share_of_tracked"].get<double>();
      EXPECT_EQ(row.share, std::to_string(Summary::SharePercent(row.seconds, s.tracked)) + "%");
      // A whole percent may be off by half at most: for an exact 12.5, both 12 and 13 pass.
      EXPECT_LE(std::fabs(Summary::SharePercent(row.seconds, s.tracked) - share), 0.5) << row.share;
    } else {
      EXPECT_EQ(row.share, "");
    }
  }
}

TEST(SummaryTest, RowsAreVekReportsForTodayAndThisWeek) {
  test_support::ScratchDir dir;
  std::string log = dir.File("VEK.LOG");
  Timestamp away = 0, paused = 0;  // the table has such time
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    test_support::WriteBytes(log, c.log);
    std::unique_ptr<TimeZone::Zone> zone = RuleZone(c.zone);
    TimeZone::LocalClock clock(*zone);
    // The second argument is the moment the result should not precede. There is no earlier record
    // to keep in order with, so it lies far in the past, yet far enough from the type's limit for
    // offsets to be added without overflow.
    Timestamp now = clock.ToInstant(CivilTime::LocalSeconds(c.now), INT64_MIN / 4);
    for (Summary::Span span : {Summary::Span::Today, Summary::Span::ThisWeek}) {
      const char* range = span == Summary::Span::Today ? "today" : "this-week";
      SCOPED_TRACE(range);
      Summary::Request request{log.c_str(), span, now, c.intervalMinutes * 60LL, zone.get()};
      Summary::Result s = Summary::Read(request);
      Report r = RunVekReport(log, range, c.zone, NowText(c.now), c.intervalMinutes, dir);
      ExpectSameAsVekReport(s, r, clock);
      away += s.away;
      paused += s.paused;
      // Read from a line's start near the range, not from the log's start.
      if (c.readsTail) {
        EXPECT_GT(s.readFrom, 0);
      }
      if (s.readFrom > 0) {
        // The log text is byte for byte what was written to the file, so the byte before the start
        // must end a line; a start inside a line would cut a record in two. A start of 0 has no
        // byte before it, hence the condition.
        EXPECT_EQ(c.log[static_cast<std::size_t>(s.readFrom) - 1], '\n');
      }
    }
  }
  // If the table lost its away and paused cases, every comparison would still hold at zero; these
  // two sums would then fail.
  EXPECT_GT(away, 0);
  EXPECT_GT(paused, 0);
}

TEST(SummaryTest, MissingLogAndFolderAreTold) {
  test_support::ScratchDir dir;
  std::unique_ptr<TimeZone::Zone> zone = RuleZone(kUtc);
  // Two ways to be missing: no file in a folder that exists, and no folder either. The summary has
  // a status of its own for both, where vek-report gives the one it also uses for unreadable logs.
  std::string missing = dir.File("none.log"), inMissingFolder = dir.File("gone") + "/VEK.LOG";
  for (const std::string& path : {missing, inMissingFolder}) {
    // This now is 15 January 2027, 08:00 UTC, not the time given to vek-report below. The
    // difference has no effect, as there are no records to place in a range.
    Summary::Result s = Summary::Read({path.c_str(), Summary::Span::Today, 1800000000, 3600, zone.get()});
    EXPECT_EQ(s.status, Summary::Result::Status::NoLog) << path;
    EXPECT_TRUE(s.rows.empty());
    EXPECT_EQ(RunVekReport(path, "today", kUtc, "2027-01-13 14:20:00", 60, dir).status, kExitCannotRead);
  }
  // A folder where the log should be cannot be read, nor a device, which
  // would never end: vek-report refuses both too.
#ifdef _WIN32
  const std::string device = "NUL";
#else
  const std::string device = "/dev/zero";
#endif
  for (const std::string& path : {dir.path(), device}) {
    Summary::Result s = Summary::Read({path.c_str(), Summary::Span::Today, 1800000000, 3600, zone.get()});
    // Something does exist at these paths, so the status must differ from that of a missing log.
    EXPECT_EQ(s.status, Summary::Result::Status::CannotRead) << path;
    EXPECT_EQ(RunVekReport(path, "today", kUtc, "2027-01-13 14:20:00", 60, dir).status, kExitCannotRead);
  }
}

// The page's command line is one vek-report reads as meant, whatever the
// names hold: spaces, quotes, a leading dash.
TEST(SummaryTest, ReportCommandIsVekReportsCommandLine) {
  struct CommandCase {
    const char* log;
    const char* settings;
    Summary::Span span;
    const char* range;
  };
  const CommandCase cases[] = {
      {"/home/a b/VEK.LOG", "/home/a b/VEK.INI", Summary::Span::Today, "today"},
      {"-odd \"name\".log", nullptr, Summary::Span::ThisWeek, "this-week"},
      {"C:\\Users\\x\\VEK.LOG", "", Summary::Span::Today, "today"},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.log);
    // A round trip: the command is built as separate arguments and handed straight to the parser,
    // so no shell quoting comes between and each name must arrive unchanged.
    std::vector<std::string> command = Summary::ReportCommand("vek-report", c.log, c.settings, c.span, "/tmp/p q.html");
    EXPECT_EQ(command[0], "vek-report");
    std::vector<char*> argv;
    for (std::string& a : command) argv.push_back(&a[0]);
    ReportOptions options;
    // -1 is the parser's sign to go on and run the report. With any other result the options would
    // not be worth comparing.
    ASSERT_EQ(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &options, stderr, stderr), -1);
    EXPECT_EQ(options.log, c.log);
    // No settings file can be given as null or as an empty string, and both must leave the option
    // empty.
    EXPECT_EQ(options.settings, c.settings != nullptr ? c.settings : "");
    EXPECT_EQ(options.range, c.range);
    EXPECT_EQ(options.format, "html");
    EXPECT_EQ(options.output, "/tmp/p q.html");
  }
}

}  // namespace
