// vek-report end to end inside one process: a hand-made log, the command
// line as a user gives it, the report (CSV, for exact seconds) and the
// messages. Each rule of reading a log has its small log here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

#include <nlohmann/json.hpp>

#include "answer_bytes.h"
#include "report.h"
#include "report_writer.h"
#include "report_in_process.h"
#include "test_support.h"

namespace {

using report_test::Answer;
using report_test::Quit;
using report_test::Away;
using report_test::Back;
using report_test::Paused;
using report_test::Csv;


// COLUMNS set, or unset when empty.
void SetColumns(const std::string& columns) { test_support::SetEnvironment("COLUMNS", columns); }

// What a run leaves: its exit status and the contents of the report file and of the error stream.
// `out` is empty when the run wrote no report, since an earlier one is removed first.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Base of the tests that run the program on a hand-made log. Run writes the log and goes on to
// RunOn, which adds the defaults, calls the program's parser and report in this process and reads
// both outputs back. Log, settings file, report and messages share one scratch folder per test, so
// a file written for one run is still there for the next run of the same test unless it is removed
// or overwritten.
class ReportRunTest : public testing::Test {
 protected:
  // Runs on a log holding `bytes`; `args` come first, then whatever of the
  // defaults they do not set: CSV summary of everything, UTC, a fixed now.
  Outcome Run(const std::string& bytes, const std::vector<std::string>& args = {}) {
    test_support::WriteBytes(Log(), bytes);
    return RunOn(Log(), args);
  }

  // The same bytes on both systems: no byte-order mark unless a test asks
  // for one (--bom) or for the system's default (kPlatformBom, not passed on).
  Outcome RunOn(const std::string& log, const std::vector<std::string>& args) {
    // Option and value pairs a run gets unless the test sets the option itself. The fixed now
    // keeps the last answer's time, and so the expected seconds, independent of the day the test
    // runs. An empty value stands for an option that takes none.
    std::map<std::string, std::string> defaults = {{"-r", "all"},
                                                   {"-f", "csv"},
                                                   {"--tz", "UTC0"},
                                                   {"--now", "2027-01-01 00:00:00"},
                                                   {"-o", dir_.File("out")},
                                                   {"--no-bom", ""}};
    std::vector<std::string> all = {"vek-report"};
    // An empty log path puts no log on the command line, which leaves finding it to the program.
    if (!log.empty()) all.push_back(log);
    // Each argument is looked up among the defaults, so naming -f or --tz drops the default pair
    // and the test's own stands alone. --from and --to also drop -r, because the program refuses a
    // named range together with them. A test that wants that very error gives -r or --range
    // itself.
    for (const std::string& a : args) {
      if (a != kPlatformBom) all.push_back(a);
      defaults.erase(a);
      if (a == "--from" || a == "--to") defaults.erase("-r");
      if (a == "--bom" || a == kPlatformBom) defaults.erase("--no-bom");
    }
    for (const auto& [key, value] : defaults) {
      all.push_back(key);
      if (!value.empty()) all.push_back(value);
    }
    // The text's width: COLUMNS only where a test sets it.
    SetColumns(columns_);
    std::vector<char*> argv;
    // argv points into the strings of `all`, so `all` must be complete by now: another push_back
    // could move the strings and leave the pointers dangling.
    for (std::string& a : all) argv.push_back(&a[0]);
    std::string errPath = dir_.File("err");
    std::FILE* err = std::fopen(errPath.c_str(), "wb");
    // Otherwise a run that fails before writing would hand back the report of the run before, and
    // tests that expect no report would compare the wrong one.
    std::remove(dir_.File("out").c_str());
    ReportOptions options;
    int status = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &options, err, err);
    // A negative status from the parser means go on to the report; any other is already the exit
    // status.
    if (status < 0) status = RunReport(options, err);
    // Closed before it is read back, since messages may still be in the stream's buffer.
    std::fclose(err);
    return {status, test_support::ReadBytes(dir_.File("out")), test_support::ReadBytes(errPath)};
  }

  std::string Log() const { return dir_.File("VEK.LOG"); }
  // A marker for RunOn alone, told by its text: it is kept out of the command line and only takes
  // the default --no-bom away, so the program falls back to its own default.
  static constexpr const char* kPlatformBom = "(the system's byte-order mark)";
  test_support::ScratchDir dir_;
  std::string columns_;  // COLUMNS for the run; empty: unset
};

const std::string kSummaryHead = "kind,name,seconds,percent_of_tracked";

// Monday 21 December 2026: answers, a cap, a quit marker, a last answer.
const std::string kDay = Answer("Mon Dec 21 09:00:00 2026", "Mail") + Answer("Mon Dec 21 09:30:00 2026", "Code") +
                         Answer("Mon Dec 21 12:00:00 2026", "Mail") + Quit("Mon Dec 21 12:10:00 2026") +
                         Answer("Mon Dec 21 14:00:00 2026", "Lunch");

// A log, the options for it and the whole CSV expected. With `settings` empty there is no settings
// file, so unless --interval is given the 60 minute default applies.
struct RuleCase {
  const char* name;
  std::string log;
  std::vector<std::string> args;
  std::string settings;  // VEK.INI beside the log, when not empty
  std::string csv;
};

// Backwards the cap is the same but reaches the other way: the 12:00 Mail covers from 10:55, and
// Lunch, first after the quit marker, covers nothing. Minutes=0 acts as a 60 second interval, so
// the cap is 360: Mail has 360 + 360, Code 360, and Lunch, the last answer, gets the bare 60
// without grace. Percentages are rounded one by one and need not add up to 100.
TEST_F(ReportRunTest, AttributionRules) {
  // With a 60 minute interval and the 5 minute grace an answer covers at most 3900 seconds. In the
  // first case Mail has 09:00 to 09:30 and 12:00 to 12:10 (2400), Code runs from 09:30 to its cap
  // at 10:35 (3900), the time to 12:00 is unanswered (5100), from the quit to 14:00 nothing runs
  // (6600), and Lunch counts to now, 14:20 (1200). Shares are of tracked time: 3900 of 7500 is
  // 52.0 percent.
  const RuleCase cases[] = {
      {"forwards: capped at interval plus grace; not running after the quit marker; the last answer up to now",
       kDay,
       {"--interval", "60", "--now", "2026-12-21 14:20:00"},
       "",
       Csv({kSummaryHead, "answer,Code,3900,52.0", "answer,Mail,2400,32.0", "answer,Lunch,1200,16.0",
            "tracked,,7500,100.0", "unanswered,,5100,", "not running,,6600,"})},
      {"the last answer covers the interval, no more",
       kDay,
       {"--interval", "60"},
       "",
       Csv({kSummaryHead, "answer,Code,3900,39.4", "answer,Lunch,3600,36.4", "answer,Mail,2400,24.2",
            "tracked,,9900,100.0", "unanswered,,5100,", "not running,,6600,"})},
      {"grace 0",
       kDay,
       {"--interval", "60", "--grace", "0"},
       "",
       Csv({kSummaryHead, "answer,Code,3600,37.5", "answer,Lunch,3600,37.5", "answer,Mail,2400,25.0",
            "tracked,,9600,100.0", "unanswered,,5400,", "not running,,6600,"})},
      {"backwards: an answer covers the time before it; the first of a run nothing",
       kDay,
       {"--interval", "60", "--backward"},
       "",
       Csv({kSummaryHead, "answer,Mail,3900,68.4", "answer,Code,1800,31.6", "tracked,,5700,100.0",
            "unanswered,,5700,", "not running,,6600,"})},
      {"the interval from the settings file beside the log",
       kDay,
       {"--now", "2026-12-21 14:20:00"},
       "[VEK]\r\nMinutes=30\r\n",
       Csv({kSummaryHead, "answer,Mail,2400,42.1", "answer,Code,2100,36.8", "answer,Lunch,1200,21.1",
            "tracked,,5700,100.0", "unanswered,,6900,", "not running,,6600,"})},
      {"Minutes 0 in the settings file: a prompt about once a minute",
       kDay,
       {},
       "[VEK]\r\nMinutes=0\r\n",
       Csv({kSummaryHead, "answer,Mail,720,63.2", "answer,Code,360,31.6", "answer,Lunch,60,5.3",
            "tracked,,1140,100.0", "unanswered,,10320,", "not running,,6600,"})},
      {"no settings file: 60 minutes",
       kDay,
       {"--now", "2026-12-21 14:20:00"},
       "",
       Csv({kSummaryHead, "answer,Code,3900,52.0", "answer,Mail,2400,32.0", "answer,Lunch,1200,16.0",
            "tracked,,7500,100.0", "unanswered,,5100,", "not running,,6600,"})},
      {"answers grouped without regard to case, shown as most often spelled",
       Answer("Mon Dec 21 09:00:00 2026", "mail") + Answer("Mon Dec 21 09:10:00 2026", "MAIL") +
           Answer("Mon Dec 21 09:20:00 2026", "Mail") + Answer("Mon Dec 21 09:30:00 2026", "mail") +
           Answer("Mon Dec 21 09:40:00 2026", "Code") + Quit("Mon Dec 21 09:50:00 2026"),
       {},
       "",
       Csv({kSummaryHead, "answer,mail,2400,80.0", "answer,Code,600,20.0", "tracked,,3000,100.0",
            "unanswered,,0,", "not running,,0,"})},
      {"by category, the text before ': '",
       Answer("Mon Dec 21 09:00:00 2026", "proj: a") + Answer("Mon Dec 21 09:10:00 2026", "Proj: b") +
           Answer("Mon Dec 21 09:20:00 2026", "proj: c: d") + Answer("Mon Dec 21 09:30:00 2026", "Lunch") +
           Answer("Mon Dec 21 09:35:00 2026", "lunch: late") + Quit("Mon Dec 21 09:40:00 2026"),
       {"--by", "category"},
       "",
       Csv({kSummaryHead, "category,proj,1800,75.0", "category,Lunch,600,25.0", "tracked,,2400,100.0",
            "unanswered,,0,", "not running,,0,"})},
      {"1 April unwrapped, the same text on another day kept",
       Answer("Wed Apr 01 09:00:00 2026", "Having great fun (Mail)") +
           Answer("Wed Apr 01 09:10:00 2026", "Mail") + Quit("Wed Apr 01 09:20:00 2026") +
           Answer("Thu Apr 02 09:00:00 2026", "Having great fun (Mail)") + Quit("Thu Apr 02 09:30:00 2026"),
       {},
       "",
       Csv({kSummaryHead, "answer,Having great fun (Mail),1800,60.0", "answer,Mail,1200,40.0",
            "tracked,,3000,100.0", "unanswered,,0,", "not running,,85200,"})},
      {"-quit- typed as an answer has no empty line after it",
       Answer("Mon Dec 21 09:00:00 2026", "-quit-") + Answer("Mon Dec 21 09:10:00 2026", "Mail") +
           Quit("Mon Dec 21 09:20:00 2026") + Answer("Mon Dec 21 09:30:00 2026", "Code") +
           Quit("Mon Dec 21 09:40:00 2026"),
       {},
       "",
       Csv({kSummaryHead, "answer,'-quit-,600,33.3", "answer,Code,600,33.3", "answer,Mail,600,33.3",
            "tracked,,1800,100.0", "unanswered,,0,", "not running,,600,"})},
      {"cp1252 and UTF-8 spellings of one answer are one answer",
       Answer("Mon Dec 21 09:00:00 2026", "K\xE4se") + Answer("Mon Dec 21 09:10:00 2026", "K\xC3\xA4se") +
           Answer("Mon Dec 21 09:30:00 2026", "caf\xE9") + Quit("Mon Dec 21 09:40:00 2026"),
       {},
       "",
       Csv({kSummaryHead, "answer,K\xC3\xA4se,1800,75.0", "answer,caf\xC3\xA9,600,25.0", "tracked,,2400,100.0",
            "unanswered,,0,", "not running,,0,"})},
      {"letters beyond ASCII grouped without regard to case, Windows-1252 and UTF-8 alike",
       Answer("Mon Dec 21 09:00:00 2026", "B\xC3\xBCro") + Answer("Mon Dec 21 09:10:00 2026", "B\xC3\x9CRO") +
           Answer("Mon Dec 21 09:20:00 2026", "b\xDCro") + Answer("Mon Dec 21 09:30:00 2026", "Caf\xC3\xA9") +
           Answer("Mon Dec 21 09:40:00 2026", "CAF\xC3\x89") + Answer("Mon Dec 21 09:45:00 2026", "\xCE\xA3\xCE\xA0") +
           Answer("Mon Dec 21 09:50:00 2026", "\xCF\x83\xCF\x80") + Quit("Mon Dec 21 09:55:00 2026"),
       {},
       "",
       Csv({kSummaryHead, "answer,B\xC3\xBCro,1800,54.5", "answer,Caf\xC3\xA9,900,27.3",
            "answer,\xCE\xA3\xCE\xA0,600,18.2", "tracked,,3300,100.0", "unanswered,,0,", "not running,,0,"})},
      {"categories too",
       Answer("Mon Dec 21 09:00:00 2026", "\xC3\x9C" "bung: a") + Answer("Mon Dec 21 09:10:00 2026", "\xC3\xBC" "bung: b") +
           Quit("Mon Dec 21 09:30:00 2026"),
       {"--by", "category"},
       "",
       Csv({kSummaryHead, "category,\xC3\x9C" "bung,1800,100.0", "tracked,,1800,100.0", "unanswered,,0,",
            "not running,,0,"})},
      {"a quit marker as the last line, its empty line not yet written, is a quit marker",
       Answer("Mon Dec 21 09:00:00 2026", "Mail") + "Mon Dec 21 09:10:00 2026\t-quit-\r\n",
       {},
       "",
       Csv({kSummaryHead, "answer,Mail,600,100.0", "tracked,,600,100.0", "unanswered,,0,", "not running,,0,"})},
      {"CSV quotes commas, quotes and line breaks",
       Answer("Mon Dec 21 09:00:00 2026", "Meeting, \"planning\"") + Quit("Mon Dec 21 09:10:00 2026"),
       {},
       "",
       Csv({kSummaryHead, "answer,\"Meeting, \"\"planning\"\"\",600,100.0", "tracked,,600,100.0", "unanswered,,0,",
            "not running,,0,"})},
      {"an empty answer is an answer",
       Answer("Mon Dec 21 09:00:00 2026", "") + Quit("Mon Dec 21 09:10:00 2026"),
       {},
       "",
       Csv({kSummaryHead, "answer,,600,100.0", "tracked,,600,100.0", "unanswered,,0,", "not running,,0,"})},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is shared by the cases: a settings file left by the one before would replace the
    // default interval of a case that has none.
    std::remove(dir_.File("VEK.INI").c_str());
    if (!c.settings.empty()) test_support::WriteBytes(dir_.File("VEK.INI"), c.settings);
    Outcome o = Run(c.log, c.args);
    EXPECT_EQ(o.status, kExitOk) << o.err;
    EXPECT_EQ(o.out, c.csv);
    EXPECT_EQ(o.err, "");
  }
}

// Days of the summer-time changes, per day: a quit marker before, an
// answer after, so each whole day is "not running".
struct ChangeDayCase {
  // A POSIX zone rule. M3.5.0 is the last Sunday in March (week 5 stands for the last, day 0 for
  // Sunday), and /3 sets the hour of the change; without it the hour is 2.
  const char* zone;
  std::string log;
  std::string day;
  // Seconds, as the CSV prints them: 82800 is a day of 23 hours, 90000 one of 25.
  std::string notRunning;
};

TEST_F(ReportRunTest, DaysOfTheChangesCountTheirRealHours) {
  // The marker stands at 23:00 on Saturday and the next answer at 01:00 on Monday, so the Sunday
  // in between is not running from midnight to midnight and its seconds are the day's real length.
  // The zones cover changes in both directions, west and east of Greenwich and south of the
  // equator, where April is the month with the longer day.
  const ChangeDayCase cases[] = {
      {"CET-1CEST,M3.5.0,M10.5.0/3",
       Quit("Sat Mar 28 23:00:00 2026") + Answer("Mon Mar 30 01:00:00 2026", "x"), "2026-03-29", "82800"},
      {"CET-1CEST,M3.5.0,M10.5.0/3",
       Quit("Sat Oct 24 23:00:00 2026") + Answer("Mon Oct 26 01:00:00 2026", "x"), "2026-10-25", "90000"},
      {"EST5EDT,M3.2.0,M11.1.0",
       Quit("Sat Mar 07 23:00:00 2026") + Answer("Mon Mar 09 01:00:00 2026", "x"), "2026-03-08", "82800"},
      {"EST5EDT,M3.2.0,M11.1.0",
       Quit("Sat Oct 31 23:00:00 2026") + Answer("Mon Nov 02 01:00:00 2026", "x"), "2026-11-01", "90000"},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3",
       Quit("Sat Apr 04 23:00:00 2026") + Answer("Mon Apr 06 01:00:00 2026", "x"), "2026-04-05", "90000"},
  };
  for (const ChangeDayCase& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.day);
    Outcome o = Run(c.log, {"--tz", c.zone, "--per", "day"});
    ASSERT_EQ(o.status, kExitOk) << o.err;
    std::string row = c.day + ",";
    // The line break before and the comma after the day make this the row's own first field: the
    // same date appears again in the start and end columns, but followed by T.
    std::size_t at = o.out.find("\r\n" + row);
    ASSERT_NE(at, std::string::npos) << o.out;
    // `at` is at the CR LF before the row: the row starts two further on, and its length is the
    // distance from there to the next CR LF.
    std::string line = o.out.substr(at + 2, o.out.find("\r\n", at + 2) - at - 2);
    // day,start,end,tracked,unanswered,not running,...
    std::vector<std::string> fields;
    // A plain split at commas will do here, as the row has no quoted field. At the last field find
    // gives npos, and substr cuts the huge length down to what is left.
    for (std::size_t from = 0;;) {
      std::size_t comma = line.find(',', from);
      fields.push_back(line.substr(from, comma - from));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    ASSERT_GE(fields.size(), 6u) << line;
    EXPECT_EQ(fields[5], c.notRunning) << line;
  }
}

// In the repeated autumn hour, stamps that look backwards are in order.
TEST_F(ReportRunTest, RepeatedAutumnHourKeepsTheLogInOrder) {
  // 02:30 is taken as the first pass of the hour (+02, 00:30 UTC). 02:10 can then only be the
  // second pass (+01, 01:10 UTC), which gives A 40 minutes, and 02:50 stays in the second pass,
  // which gives B 40. C has the 10 minutes to 03:00. In plain clock time A would end 20 minutes
  // before it began.
  Outcome o = Run(Answer("Sun Oct 25 02:30:00 2026", "A") + Answer("Sun Oct 25 02:10:00 2026", "B") +
                      Answer("Sun Oct 25 02:50:00 2026", "C") + Quit("Sun Oct 25 03:00:00 2026"),
                  {"--tz", "CET-1CEST,M3.5.0,M10.5.0/3"});
  EXPECT_EQ(o.status, kExitOk);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out, Csv({kSummaryHead, "answer,A,2400,44.4", "answer,B,2400,44.4", "answer,C,600,11.1",
                        "tracked,,5400,100.0", "unanswered,,0,", "not running,,0,"}));
}

// Each log here has just one step back in time, and `err` is the one notice due for it, the line
// end included.
struct GoingBackCase {
  const char* name;
  std::string log;
  std::vector<std::string> args;
  std::string csv;
  std::string err;  // after the log's name
};

// Where the log goes back, the stretch up to the record that goes back is
// empty; that record and those after it count from their own stamps, and
// the notice names the line that goes back and the one before it.
TEST_F(ReportRunTest, StampsGoingBackEmptyOneStretchOnly) {
  // In the first case Mail counts from 09:00 to its cap at 10:05 (3900), and the time to 11:00 is
  // unanswered (3300). The record at 11:00 is followed by 09:30, so it gets nothing. Coding and
  // Meeting then have 09:30 to 10:00 and 10:00 to 10:30 in full, although Mail already holds 09:30
  // to 10:05: time after a step back is added, not set off against time before it.
  const GoingBackCase cases[] = {
      {"one record stamped by a clock an hour ahead",
       Answer("Mon Dec 21 09:00:00 2026", "Mail") + Answer("Mon Dec 21 11:00:00 2026", "Wrong clock") +
           Answer("Mon Dec 21 09:30:00 2026", "Coding") + Answer("Mon Dec 21 10:00:00 2026", "Meeting") +
           Quit("Mon Dec 21 10:30:00 2026"),
       {},
       Csv({kSummaryHead, "answer,Mail,3900,52.0", "answer,Coding,1800,24.0", "answer,Meeting,1800,24.0",
            "tracked,,7500,100.0", "unanswered,,3300,", "not running,,0,"}),
       ":3: time stamp is 1:30:00 before that of line 2; nothing counted from line 2 to it\n"},
      {"a clock a day ahead, then set back: the day after it is still there",
       Answer("Tue Dec 22 08:00:00 2026", "Wrong day") + Answer("Tue Dec 22 08:30:00 2026", "Wrong day") +
           Answer("Mon Dec 21 09:00:00 2026", "Coding") + Answer("Mon Dec 21 09:30:00 2026", "Meeting") +
           Quit("Mon Dec 21 10:00:00 2026"),
       {"--from", "2026-12-21", "--to", "2026-12-21"},
       Csv({kSummaryHead, "answer,Coding,1800,50.0", "answer,Meeting,1800,50.0", "tracked,,3600,100.0",
            "unanswered,,0,", "not running,,0,"}),
       ":3: time stamp is 23:30:00 before that of line 2; nothing counted from line 2 to it\n"},
      {"and per day: the day before gets a row of its own, before that of the day after",
       Answer("Tue Dec 22 08:00:00 2026", "Wrong day") + Answer("Tue Dec 22 08:30:00 2026", "Wrong day") +
           Answer("Mon Dec 21 09:00:00 2026", "Coding") + Answer("Mon Dec 21 09:30:00 2026", "Meeting") +
           Quit("Mon Dec 21 10:00:00 2026"),
       {"--per", "day"},
       Csv({"day,start,end,tracked_seconds,unanswered_seconds,not_running_seconds,most_time_on,most_time_seconds",
            "2026-12-21,2026-12-21T00:00:00+00:00,2026-12-22T00:00:00+00:00,3600,0,0,Coding,1800",
            "2026-12-22,2026-12-22T00:00:00+00:00,2026-12-23T00:00:00+00:00,1800,0,0,Wrong day,1800"}),
       ":3: time stamp is 23:30:00 before that of line 2; nothing counted from line 2 to it\n"},
      {"a stamp in the spring gap, read an hour on",
       Answer("Sun Mar 29 01:50:00 2026", "Mail") + Answer("Sun Mar 29 02:30:00 2026", "Tea") +
           Answer("Sun Mar 29 03:10:00 2026", "Coding") + Quit("Sun Mar 29 03:40:00 2026"),
       {"--tz", "CET-1CEST,M3.5.0,M10.5.0/3"},
       Csv({kSummaryHead, "answer,Mail,2400,57.1", "answer,Coding,1800,42.9", "tracked,,4200,100.0",
            "unanswered,,0,", "not running,,0,"}),
       ":3: time stamp is 0:20:00 before that of line 2; nothing counted from line 2 to it\n"},
      {"back over midnight: the days' rows take what comes back to them",
       Answer("Mon Dec 21 23:50:00 2026", "A") + Answer("Tue Dec 22 00:30:00 2026", "B") +
           Answer("Mon Dec 21 23:30:00 2026", "C") + Quit("Tue Dec 22 00:10:00 2026"),
       {"--per", "day"},
       Csv({"day,start,end,tracked_seconds,unanswered_seconds,not_running_seconds,most_time_on,most_time_seconds",
            "2026-12-21,2026-12-21T00:00:00+00:00,2026-12-22T00:00:00+00:00,2400,0,0,C,1800",
            "2026-12-22,2026-12-22T00:00:00+00:00,2026-12-23T00:00:00+00:00,2400,0,0,A,1800"}),
       ":3: time stamp is 1:00:00 before that of line 2; nothing counted from line 2 to it\n"},
      {"after a quit marker",
       Answer("Mon Dec 21 09:00:00 2026", "Mail") + Quit("Mon Dec 21 10:00:00 2026") +
           Answer("Mon Dec 21 09:40:00 2026", "Coding") + Quit("Mon Dec 21 10:10:00 2026"),
       {},
       Csv({kSummaryHead, "answer,Mail,3600,66.7", "answer,Coding,1800,33.3", "tracked,,5400,100.0",
            "unanswered,,0,", "not running,,0,"}),
       ":4: time stamp is 0:20:00 before that of line 2; nothing counted from line 2 to it\n"},
  };
  // Two cases need a closer look. 02:30 does not exist on 29 March, so it is read as 03:30 summer
  // time: Mail gets 01:50 to 03:30, which is 40 real minutes, and 03:10 is 20 minutes back. Over
  // midnight, A puts 10 minutes in the 21st and 30 in the 22nd, C the other way round, so each day
  // has 2400 seconds and a different leading answer.
  for (const GoingBackCase& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o = Run(c.log, c.args);
    EXPECT_EQ(o.status, kExitOk) << o.err;
    EXPECT_EQ(o.out, c.csv);
    EXPECT_EQ(o.err, "vek-report: " + Log() + c.err);
  }
}

// Nothing is counted past now, and a report for a fixed --now stays the
// same however the log goes on after it.
TEST_F(ReportRunTest, NothingIsCountedPastNow) {
  // Kept one by one, since the loop below picks those up to a given now. They are all on one day
  // and written with two digits per field, which makes their times comparable as text.
  const std::vector<std::string> records = {
      Answer("Mon Dec 21 09:00:00 2026", "Mail"), Answer("Mon Dec 21 09:30:00 2026", "Coding"),
      Quit("Mon Dec 21 10:00:00 2026"), Answer("Mon Dec 21 10:20:00 2026", "Tea"),
      Answer("Mon Dec 21 10:50:00 2026", "Mail")};
  std::string whole;
  for (const std::string& r : records) whole += r;
  // The second and third records lie after this now, and only Mail's first 15 minutes count. Both
  // are within an hour after now, so neither draws a message.
  Outcome o = Run(records[0] + records[1] + records[2], {"--now", "2026-12-21 09:15:00"});
  EXPECT_EQ(o.out, Csv({kSummaryHead, "answer,Mail,900,100.0", "tracked,,900,100.0", "unanswered,,0,",
                        "not running,,0,"}));
  EXPECT_EQ(o.err, "");

  // One now in each kind of place: within Mail, within Coding, after the quit marker, within Tea,
  // and after the last record.
  const char* nows[] = {"2026-12-21 09:15:00", "2026-12-21 09:45:00", "2026-12-21 10:05:00",
                        "2026-12-21 10:25:00", "2026-12-21 10:55:00"};
  for (const char* now : nows) {
    for (bool backward : {false, true}) {
      std::vector<std::string> args = {"--now", now, "--timeline"};
      if (backward) args.push_back("--backward");
      SCOPED_TRACE(std::string(now) + (backward ? " backward" : ""));
      Outcome all = Run(whole, args);
      // The log as it was at now: the records up to it.
      std::string then;
      for (const std::string& r : records) {
        // Position 11 is the start of HH:MM:SS in both spellings, "Mon Dec 21 09:30:00 2026" and
        // "2026-12-21 09:45:00", so records are chosen by comparing eight characters.
        if (r.substr(11, 8) <= std::string(now).substr(11, 8)) then += r;
      }
      Outcome earlier = Run(then, args);
      // Messages are left out of the comparison: at 09:15 the records from 10:20 on are more than
      // an hour ahead, so the whole log draws problem lines that the shorter one does not have.
      EXPECT_EQ(all.status, earlier.status);
      EXPECT_EQ(all.out, earlier.out);
      // No stretch of the timeline ends after now.
      std::string end = std::string(now).substr(0, 10) + "T" + std::string(now).substr(11) + "+00:00";
      // Goes from one CR LF to the next, which skips the heading; the test on at + 2 stops at the
      // line break that ends the last row.
      for (std::size_t at = all.out.find("\r\n"); at != std::string::npos && at + 2 < all.out.size();
           at = all.out.find("\r\n", at + 2)) {
        std::string stretchEnd = all.out.substr(all.out.find(',', at) + 1, end.size());
        EXPECT_LE(stretchEnd, end) << all.out;
      }
    }
  }
}

struct RangeCase {
  std::vector<std::string> args;
  // Seconds of the tracked row; empty when the range holds nothing and the exit status says so.
  std::string tracked;
};

// An answer at 23:30 every evening and a quit marker at 00:30: ranges cut
// the stretches at their bounds.
TEST_F(ReportRunTest, RangesCutStretchesAtTheirBounds) {
  std::string log;
  const char* days[] = {"Sun Dec 20", "Mon Dec 21", "Tue Dec 22", "Wed Dec 23", "Thu Dec 24", "Fri Dec 25"};
  // Five pairs, Sunday 20 to Thursday 24 December, each crossing midnight with 1800 seconds on
  // either side. The bound leaves days[i + 1] inside the array.
  for (int i = 0; i + 1 < 6; ++i) {
    log += Answer(std::string(days[i]) + " 23:30:00 2026", "Late") + Quit(std::string(days[i + 1]) + " 00:30:00 2026");
  }
  // this-week from Monday holds the half hour after Sunday's midnight and the four evenings after
  // it: 1800 + 4 * 3600 = 16200. From Sunday all five count whole (18000), from Wednesday 1800 + 2
  // * 3600 = 9000. --to includes its day: the 22nd and 23rd have a half hour at each end, 4 * 1800
  // = 7200.
  const RangeCase cases[] = {
      {{"-r", "today"}, "1800"},  // Friday 25th
      {{"-r", "yesterday"}, "3600"},
      {{"-r", "this-week"}, "16200"},  // Monday to Friday
      {{"-r", "this-week", "--week-start", "sunday"}, "18000"},
      {{"-r", "this-week", "--week-start", "sun"}, "18000"},
      {{"-r", "this-week", "--week-start", "wednesday"}, "9000"},  // Wednesday 23rd on
      {{"-r", "this-week", "--week-start", "wed"}, "9000"},
      {{"-r", "this-week", "--week-start", "Sunday"}, "18000"},
      {{"-r", "this-week", "--week-start", "SUN"}, "18000"},
      {{"-r", "this-week", "--week-start", "Wed"}, "9000"},
      {{"-r", "last-week"}, "1800"},  // Sunday 20th
      {{"-r", "this-month"}, "18000"},
      {{"-r", "last-month"}, ""},
      {{"--from", "2026-12-22", "--to", "2026-12-23"}, "7200"},
      {{"--from", "2026-12-23"}, "9000"},
      {{"--to", "2026-12-20"}, "1800"},
  };
  for (const RangeCase& c : cases) {
    std::vector<std::string> args = c.args;
    // Friday noon, later than the last record, so now itself cuts nothing; it only fixes which
    // days the named ranges mean.
    args.insert(args.end(), {"--now", "2026-12-25 12:00:00"});
    SCOPED_TRACE(args[0] + " " + args[1]);
    Outcome o = Run(log, args);
    if (c.tracked.empty()) {
      EXPECT_EQ(o.status, kExitNothingInRange) << o.err;
      continue;
    }
    ASSERT_EQ(o.status, kExitOk) << o.err;
    // The comma after the number keeps 1800 from matching 18000.
    EXPECT_NE(o.out.find("\r\ntracked,," + c.tracked + ","), std::string::npos) << o.out;
  }
}

TEST_F(ReportRunTest, PeriodsAreRowsInOrder) {
  // Party runs two hours over New Year and is divided at midnight: one hour is December's, the
  // other January's. There Sleep has an hour too, which makes 7200 tracked, and the row names
  // Party with its own 3600. The interval of 120 minutes keeps the default cap from cutting Party
  // short.
  std::string log = Answer("Thu Dec 31 23:00:00 2026", "Party") + Answer("Fri Jan 01 01:00:00 2027", "Sleep") +
                    Quit("Fri Jan 01 02:00:00 2027");
  const std::string later = "2027-02-01 00:00:00";
  Outcome o = Run(log, {"--per", "month", "--interval", "120", "--now", later});
  ASSERT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(o.out, Csv({"month,start,end,tracked_seconds,unanswered_seconds,not_running_seconds,most_time_on,"
                        "most_time_seconds",
                        "2026-12-01,2026-12-01T00:00:00+00:00,2027-01-01T00:00:00+00:00,3600,0,0,Party,3600",
                        "2027-01-01,2027-01-01T00:00:00+00:00,2027-02-01T00:00:00+00:00,7200,0,0,Party,3600"}));
  // The timeline cuts at midnight as well, so one answer shows as two rows whose seconds add up to
  // the whole stretch.
  o = Run(log, {"--timeline", "--interval", "120", "--now", later});
  EXPECT_EQ(o.out, Csv({"start,end,seconds,kind,answer",
                        "2026-12-31T23:00:00+00:00,2027-01-01T00:00:00+00:00,3600,answer,Party",
                        "2027-01-01T00:00:00+00:00,2027-01-01T01:00:00+00:00,3600,answer,Party",
                        "2027-01-01T01:00:00+00:00,2027-01-01T02:00:00+00:00,3600,answer,Sleep"}));
}

// `tracked` is checked apart from `status`: with --strict a run can end in an error status and
// still write its report.
struct BadInputCase {
  const char* name;
  std::string log;  // written as VEK.LOG
  std::vector<std::string> args;
  int status;
  std::vector<std::string> messages;  // each must be in the error output
  std::string tracked;                // the report's tracked total; empty: no report
};

TEST_F(ReportRunTest, BadInput) {
  std::string many;
  for (int i = 0; i < 8; ++i) many += "junk " + std::to_string(i) + "\r\n";
  // 6000 bytes without a single LF, 200 records of 30 bytes: the reader meets no LF at all, and
  // the message must still find the cause.
  std::string crOnly;
  for (int i = 0; i < 200; ++i) crOnly += "Mon Dec 21 09:00:00 2026\tMail\r";
  // How the less obvious totals come about. The torn last line is dropped, so Code is the last
  // answer and covers the whole interval: 600 + 3600 = 4200. The stamp in 9999 is left out as if
  // it were not there: Mail runs to Tea at 09:10 and Tea to now, 600 + 3000 = 3600. The record at
  // 10:59 is kept without complaint, but Mail ends at now, 10:00, which is 3600 again. 79 bytes is
  // the longest answer that is still a record.
  const BadInputCase cases[] = {
      {"a line that is not a record is reported and left out",
       Answer("Mon Dec 21 09:00:00 2026", "Mail") + "older text\r\n" + Quit("Mon Dec 21 09:10:00 2026"),
       {},
       kExitOk,
       {"VEK.LOG:2: not a record: \"older text\""},
       "600"},
      {"--strict makes it an error, the report still written",
       Answer("Mon Dec 21 09:00:00 2026", "Mail") + "older text\r\n" + Quit("Mon Dec 21 09:10:00 2026"),
       {"--strict"},
       kExitBadLines,
       {"VEK.LOG:2: not a record", "1 problem lines in the log (--strict)"},
       "600"},
      {"the first five in full, then a count",
       Answer("Mon Dec 21 09:00:00 2026", "Mail") + many + Quit("Mon Dec 21 09:10:00 2026"),
       {},
       kExitOk,
       {"VEK.LOG:2: not a record: \"junk 0\"", "VEK.LOG:6: not a record: \"junk 4\"", "3 more problem lines"},
       "600"},
      {"a stamp going back gives the stretch before it no time",
       Answer("Mon Dec 21 09:00:00 2026", "Mail") + Answer("Mon Dec 21 10:00:00 2026", "Code") +
           Answer("Mon Dec 21 09:30:00 2026", "Tea") + Quit("Mon Dec 21 10:10:00 2026"),
       {},
       kExitOk,
       {"VEK.LOG:3: time stamp is 0:30:00 before that of line 2; nothing counted from line 2 to it"},
       "6000"},  // Mail 1:00, Code nothing, Tea 0:40 from its own stamp
      {"a wrong weekday is reported, the date used",
       Answer("Tue Dec 21 09:00:00 2026", "Mail") + Quit("Mon Dec 21 09:10:00 2026"),
       {},
       kExitOk,
       {"VEK.LOG:1: the weekday does not fit the date, a Monday"},
       "600"},
      {"a torn last line is left out with a notice, and is no problem line",
       Answer("Mon Dec 21 09:00:00 2026", "Mail") + Answer("Mon Dec 21 09:10:00 2026", "Code") +
           "Mon Dec 21 09:2",
       {"--strict"},
       kExitOk,
       {"the last line (15 bytes) has no line end yet"},
       "4200"},
      {"a stamp far after now (a clock set wrong, a typing error) is left out",
       Answer("Mon Dec 21 09:00:00 2026", "Mail") + Answer("Fri Dec 31 09:00:00 9999", "Code") +
           Answer("Mon Dec 21 09:10:00 2026", "Tea"),
       {"--now", "2026-12-21 10:00:00"},
       kExitOk,
       {"VEK.LOG:2: time stamp is 69890111:00:00 after now; left out"},
       "3600"},
      {"a record up to an hour after now is one VEK is writing: no problem, and nothing counted past now",
       Answer("Mon Dec 21 09:00:00 2026", "Mail") + Answer("Mon Dec 21 10:59:00 2026", "Code"),
       {"--now", "2026-12-21 10:00:00", "--strict"},
       kExitOk,
       {},
       "3600"},
      {"a carriage return inside an answer is a problem line, the answer counted as it is",
       Answer("Mon Dec 21 09:00:00 2026", "Mail\rCode") + Quit("Mon Dec 21 09:10:00 2026"),
       {"--strict"},
       kExitBadLines,
       {"VEK.LOG:1: a carriage return inside the answer \"Mail^MCode\"", "1 problem lines in the log (--strict)"},
       "600"},
      {"and in the count of the problem lines past the first five",
       many + Answer("Mon Dec 21 09:00:00 2026", "Mail\r") + Quit("Mon Dec 21 09:10:00 2026"),
       {},
       kExitOk,
       {"4 more problem lines (8 not records, 0 going back in time, 0 with a wrong weekday, 0 after now, "
        "1 with a carriage return in the answer in all)"},
       "600"},
      {"an empty log", "", {}, kExitEmptyLog, {"holds no records"}, ""},
      {"a log of nothing but junk", many, {}, kExitEmptyLog, {"VEK.LOG:1: not a record", "holds no records"}, ""},
      {"a range with nothing in it",
       Answer("Mon Dec 21 09:00:00 2026", "Mail"),
       {"--from", "2025-01-01", "--to", "2025-01-31"},
       kExitNothingInRange,
       {"nothing in the log falls in 2025-01-01 to 2025-01-31"},
       ""},
      {"a bad date", Answer("Mon Dec 21 09:00:00 2026", "Mail"), {"--from", "2025-02-30"}, kExitUsage,
       {"--from '2025-02-30' is no date: 2025-02 has no day 30"}, ""},
      {"a day that exists in leap years only", Answer("Mon Dec 21 09:00:00 2026", "Mail"), {"--to", "2026-02-29"},
       kExitUsage, {"--to '2026-02-29' is no date: 2026-02 has no day 29"}, ""},
      {"no month 13", Answer("Mon Dec 21 09:00:00 2026", "Mail"), {"--from", "2026-13-01"}, kExitUsage,
       {"--from '2026-13-01' is no date: there is no month 13"}, ""},
      {"a date of another form", Answer("Mon Dec 21 09:00:00 2026", "Mail"), {"--from", "2026-1-1"}, kExitUsage,
       {"--from '2026-1-1' is not a date of the form YYYY-MM-DD"}, ""},
      {"an unknown first day of the week: the days are listed",
       Answer("Mon Dec 21 09:00:00 2026", "Mail"),
       {"--week-start", "funday"},
       kExitUsage,
       {"--week-start 'funday' is not a day of the week: monday, tuesday, wednesday, thursday, friday, saturday or "
        "sunday (or mon, tue, ...; any case)"},
       ""},
      {"a named range and --from: which one is meant is not guessed",
       Answer("Mon Dec 21 09:00:00 2026", "Mail"),
       {"-r", "today", "--from", "2026-12-01"},
       kExitUsage,
       {"-r/--range and --from/--to both name the range; give one of them"},
       ""},
      {"and --to", Answer("Mon Dec 21 09:00:00 2026", "Mail"), {"--to", "2026-12-31", "--range", "all"}, kExitUsage,
       {"-r/--range and --from/--to both name the range"}, ""},
      {"an answer longer than VEK writes: the reason is given",
       Answer("Mon Dec 21 09:00:00 2026", "Mail") + Answer("Mon Dec 21 09:05:00 2026", std::string(85, 'x')) +
           Quit("Mon Dec 21 09:10:00 2026"),
       {},
       kExitOk,
       {"VEK.LOG:2: not a record (its answer is 85 bytes; VEK writes at most 79): \"Mon Dec 21 09:05:00 2026^Ixxxx"},
       "600"},
      {"an answer of 79 bytes is one", Answer("Mon Dec 21 09:00:00 2026", std::string(79, 'x')) +
           Quit("Mon Dec 21 09:10:00 2026"), {"--strict"}, kExitOk, {}, "600"},
      {"a bad stamp is not a record, no reason beyond it",
       Answer("Mon Dec 21 09:00:00 2026", "Mail") + Answer("Mon Dec 21 9:05:00 2026", "Tea") +
           Quit("Mon Dec 21 09:10:00 2026"),
       {},
       kExitOk,
       {"VEK.LOG:2: not a record: \"Mon Dec 21 9:05:00 2026^ITea\""},
       "600"},
      {"--all-problems lists every problem line",
       Answer("Mon Dec 21 09:00:00 2026", "Mail") + many + Quit("Mon Dec 21 09:10:00 2026"),
       {"--all-problems"},
       kExitOk,
       {"VEK.LOG:2: not a record: \"junk 0\"", "VEK.LOG:7: not a record: \"junk 5\"",
        "VEK.LOG:9: not a record: \"junk 7\"\n"},
       "600"},
      {"a log whose lines end in CR alone: said so",
       "Mon Dec 21 09:00:00 2026\tMail\rMon Dec 21 09:10:00 2026\t-quit-\r\r",
       {},
       kExitEmptyLog,
       {"holds no records: its lines end in CR alone, not in CR LF as VEK writes them; save it with CR LF or LF "
        "line ends (or: tr '\\r' '\\n' < LOG | vek-report -)"},
       ""},
      {"and one longer than a line may be", crOnly, {}, kExitEmptyLog, {"its lines end in CR alone"}, ""},
      {"an unknown option", "", {"--colours"}, kExitUsage, {"--colours"}, ""},
  };
  for (const BadInputCase& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o = Run(c.log, c.args);
    EXPECT_EQ(o.status, c.status) << o.err;
    for (const std::string& m : c.messages) EXPECT_NE(o.err.find(m), std::string::npos) << o.err;
    // The listing is complete with --all-problems, so the closing count of further lines must be
    // gone.
    if (c.args.size() == 1 && c.args[0] == "--all-problems") {
      EXPECT_EQ(o.err.find("more problem"), std::string::npos);
    }
    if (c.tracked.empty()) {
      EXPECT_EQ(o.out, "");
    } else {
      EXPECT_NE(o.out.find("\r\ntracked,," + c.tracked + ","), std::string::npos) << o.out;
    }
  }
}

#ifndef _WIN32
// No log named: where the Linux program keeps its files, the settings
// file's LogFile first. (Windows, beside the program: the round trip in the
// end-to-end tests.)
TEST_F(ReportRunTest, WithoutALogNamedTheXdgPlacesAreUsed) {
  std::string config = dir_.File("config"), data = dir_.File("data");
  for (const std::string& d : {config, config + "/vek", data, data + "/vek"}) mkdir(d.c_str(), 0700);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  // Three hours lie between the records, more than either cap used here, so Mail's seconds show
  // which interval was in force: 60 + 5 minutes are 3900, 10 + 5 are 900.
  std::string log = Answer("Mon Dec 21 09:00:00 2026", "Mail") + Answer("Mon Dec 21 12:00:00 2026", "Code");

  test_support::WriteBytes(data + "/vek/vek.log", log);
  Outcome o = RunOn("", {});
  EXPECT_EQ(o.status, kExitOk) << o.err;
  EXPECT_NE(o.out.find("\r\nanswer,Mail,3900,"), std::string::npos) << o.out;  // 60 minutes and the grace

  // The settings file names another log, and a shorter interval.
  test_support::WriteBytes(dir_.File("elsewhere.log"), log);
  test_support::WriteBytes(config + "/vek/vek.ini", "[VEK]\nMinutes=10\nLogFile=" + dir_.File("elsewhere.log") + "\n");
  // With the log in the default place gone, only LogFile can have led to the report.
  std::remove((data + "/vek/vek.log").c_str());
  o = RunOn("", {});
  EXPECT_EQ(o.status, kExitOk) << o.err;
  EXPECT_NE(o.out.find("\r\nanswer,Mail,900,"), std::string::npos) << o.out;

  std::remove(dir_.File("elsewhere.log").c_str());
  o = RunOn("", {});
  EXPECT_EQ(o.status, kExitCannotRead);
  EXPECT_NE(o.err.find("elsewhere.log"), std::string::npos) << o.err;
  // The variables are the process's and would otherwise reach the tests that run after this one.
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DATA_HOME");
}
#endif

TEST_F(ReportRunTest, LogsThatCannotBeRead) {
  Outcome missing = RunOn(dir_.File("no such log"), {});
  EXPECT_EQ(missing.status, kExitCannotRead);
  EXPECT_NE(missing.err.find("cannot read the log"), std::string::npos) << missing.err;
  EXPECT_NE(missing.err.find("no such log"), std::string::npos) << missing.err;

  // On Linux a folder can be opened for reading and fails only when read, so an open that succeeds
  // does not yet mean there is a log.
  Outcome folder = RunOn(dir_.path(), {});
  EXPECT_EQ(folder.status, kExitCannotRead);
  EXPECT_NE(folder.err.find("is a folder"), std::string::npos) << folder.err;
  EXPECT_EQ(folder.out, "");
}

#ifndef _WIN32
// A report holds the diary's answers: a new one is its owner's alone, as
// the log is, whatever the umask.
TEST_F(ReportRunTest, ReportFileIsReadableByItsOwnerOnly) {
  // With this umask a file created in the ordinary way would be 0644, so 0600 shows that the
  // program asks for it. RunOn removes the report of an earlier run, so the mode is that of a new
  // file. The old mask is put back before any assertion can leave the test.
  mode_t old = umask(022);
  Outcome o = Run(kDay, {});
  umask(old);
  ASSERT_EQ(o.status, kExitOk) << o.err;
  struct stat info;
  ASSERT_EQ(stat(dir_.File("out").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}
#endif

// Text for the terminal: a log's control characters never reach it, and
// colour comes only when asked for.
TEST_F(ReportRunTest, TextShowsControlCharactersAndColoursOnlyWhenAsked) {
  // An escape sequence that would turn the terminal red, and a bell. Shown in caret form, ESC
  // (0x1B) becomes ^[ and BEL (0x07) becomes ^G: the character after the caret is the byte plus
  // 0x40.
  std::string log = Answer("Mon Dec 21 09:00:00 2026", "\x1B[31mred\x1B[0m \x07") + Quit("Mon Dec 21 09:10:00 2026");
  // The empty view is the summary; the views lay out their answers differently, so each is
  // checked.
  for (const char* view : {"--per", "--timeline", ""}) {
    std::vector<std::string> args = {"-f", "text", "--color", "never"};
    if (std::string(view) == "--per") args.insert(args.end(), {"--per", "day"});
    if (std::string(view) == "--timeline") args.push_back("--timeline");
    SCOPED_TRACE(view);
    Outcome o = Run(log, args);
    ASSERT_EQ(o.status, kExitOk) << o.err;
    EXPECT_EQ(o.out.find('\x1B'), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find('\x07'), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("^[[31mred^[[0m ^G"), std::string::npos) << o.out;
  }
  Outcome coloured = Run(log, {"-f", "text", "--color", "always"});
  EXPECT_NE(coloured.out.find("\x1B[1m"), std::string::npos);
  EXPECT_EQ(coloured.out.find("\x1B[31m"), std::string::npos);  // the log's own stays shown, not sent
}

// Answers are text, never markup: no script or element from a log gets
// into the page, in the chart's titles, the legend or the tables.
TEST_F(ReportRunTest, HtmlEscapesEveryAnswer) {
  // The first tries an element of its own, the second the quotes around an attribute, the third to
  // close the title element an answer is put into and go on with markup.
  const std::string nasty[] = {"<script>alert(1)</script>", "\"quoted\" & 'single'",
                               "</title><img src=x onerror=alert(2)>", "a\x01b"};
  std::string log;
  int minute = 0;
  for (const std::string& a : nasty) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "Mon Dec 21 09:%02d:00 2026", minute);
    log += Answer(stamp, a);
    minute += 10;
  }
  log += Quit("Mon Dec 21 09:40:00 2026");
  Outcome o = Run(log, {"-f", "html"});
  ASSERT_EQ(o.status, kExitOk) << o.err;
  // The page must hold no such element from an answer; the checks for the escaped forms further
  // down show that the texts are still there and were not just dropped.
  EXPECT_EQ(o.out.find("<script"), std::string::npos);
  EXPECT_EQ(o.out.find("<img"), std::string::npos);
  EXPECT_EQ(o.out.find('\x01'), std::string::npos);
  EXPECT_NE(o.out.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(o.out.find("&quot;quoted&quot; &amp; &#39;single&#39;"), std::string::npos);
  EXPECT_NE(o.out.find("&lt;/title&gt;&lt;img src=x onerror=alert(2)&gt;"), std::string::npos);
  EXPECT_NE(o.out.find("default-src 'none'"), std::string::npos);  // and no script may run at all
}

struct EscapeCase {
  std::string text;
  std::string csv;
  std::string html;
};

TEST(ReportEscapeTest, FieldsAndTextAreEscaped) {
  // A CSV field is quoted only when it holds a comma, a quote or a line break, and quotes in it
  // are doubled; the CR LF stays as it is. In HTML CR and LF each become U+FFFD, three bytes in
  // UTF-8, so the pair gives two of them. An ampersand is escaped even where it already looks like
  // the start of an entity, so the text shows as typed.
  const EscapeCase cases[] = {
      {"plain", "plain", "plain"},
      {"a,b", "\"a,b\"", "a,b"},
      {"say \"hi\"", "\"say \"\"hi\"\"\"", "say &quot;hi&quot;"},
      {"two\r\nlines", "\"two\r\nlines\"", "two\xEF\xBF\xBD\xEF\xBF\xBDlines"},
      {"<b>&amp;</b>", "<b>&amp;</b>", "&lt;b&gt;&amp;amp;&lt;/b&gt;"},
      {"it's", "it's", "it&#39;s"},
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CsvField(c.text), c.csv);
    EXPECT_EQ(HtmlEscape(c.text), c.html);
  }
}

// Every view gives one valid JSON document with the same totals.
TEST_F(ReportRunTest, JsonIsOneDocumentInEveryView) {
  const std::vector<std::string> views[] = {{}, {"--timeline"}, {"--per", "day"}, {"--per", "month", "--by", "category"}};
  for (const std::vector<std::string>& view : views) {
    std::vector<std::string> args = {"-f", "json", "--interval", "60", "--now", "2026-12-21 14:20:00"};
    args.insert(args.end(), view.begin(), view.end());
    SCOPED_TRACE(view.empty() ? "summary" : view[0]);
    Outcome o = Run(kDay, args);
    ASSERT_EQ(o.status, kExitOk) << o.err;
    // The false turns exceptions off: text that is no JSON gives a discarded value, and the
    // assertion after it can show the output.
    nlohmann::json doc = nlohmann::json::parse(o.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << o.out;
    EXPECT_EQ(doc["totals"]["tracked_seconds"], 7500);
    EXPECT_EQ(doc["totals"]["not_running_seconds"], 6600);
    EXPECT_EQ(doc.contains("stretches"), !view.empty() && view[0] == "--timeline");
    EXPECT_EQ(doc.contains("periods"), !view.empty() && view[0] == "--per");
    if (doc.contains("periods")) {
      // All of kDay lies in one day and one month, so there is one row and it repeats the totals.
      EXPECT_EQ(doc["periods"]["rows"].size(), 1u);
      EXPECT_EQ(doc["periods"]["rows"][0]["tracked_seconds"], 7500);
    }
  }
}

TEST_F(ReportRunTest, JsonCarriesTheTotalsAndTheStretches) {
  Outcome o = Run(kDay, {"-f", "json", "--timeline", "--interval", "60", "--now", "2026-12-21 14:20:00"});
  ASSERT_EQ(o.status, kExitOk) << o.err;
  // Pieces of the raw text, so they rest on its exact form: no spaces, and the keys of an object
  // in alphabetical order, as nlohmann::json keeps them by default. That is why a stretch starts
  // with its end.
  for (const char* piece : {"\"tracked_seconds\":7500", "\"unanswered_seconds\":5100", "\"not_running_seconds\":6600",
                            "{\"name\":\"Code\",\"percent_of_tracked\":52.0,\"seconds\":3900,\"share_of_tracked\":0.52}", "\"stretches\":[",
                            "\"end\":\"2026-12-21T09:30:00+00:00\",\"kind\":\"answer\",\"seconds\":1800,"
                            "\"start\":\"2026-12-21T09:00:00+00:00\"",
                            "\"kind\":\"unanswered\",\"seconds\":5100"}) {
    EXPECT_NE(o.out.find(piece), std::string::npos) << piece << "\n" << o.out;
  }
}

// Split in two because the away and paused columns, when a report has them, go in between, before
// the columns on the answer with the most time.
const std::string kPerDayHead = "day,start,end,tracked_seconds,unanswered_seconds,not_running_seconds";
const std::string kPerDayTail = "most_time_on,most_time_seconds";

struct MarkerCase {
  const char* name;
  std::string log;
  std::vector<std::string> args;
  std::string csv;
  std::string err;  // after "vek-report: " and the log's name, when not empty
};

// Adds to the fixture one check for a table of marker cases, used by the away and pause table and
// by the back marker table. Each case must exit with kExitOk, notices included, and match report
// and error output to the last byte.
class ReportMarkerTest : public ReportRunTest {
 protected:
  template <std::size_t N>
  void CheckMarkerCases(const MarkerCase (&cases)[N]) {
    for (const MarkerCase& c : cases) {
      SCOPED_TRACE(c.name);
      Outcome o = Run(c.log, c.args);
      EXPECT_EQ(o.status, kExitOk) << o.err;
      EXPECT_EQ(o.out, c.csv);
      EXPECT_EQ(o.err, c.err.empty() ? "" : "vek-report: " + Log() + c.err);
    }
  }
};

// Away and pause markers: an answer's time ends at the marker, the
// marker's time runs to the next record and has a row of its own; the
// marker's text typed as an answer (no empty line after it) is an answer.
TEST_F(ReportMarkerTest, AwayAndPausedTimeHaveRowsOfTheirOwn) {
  // Some of the sums. Away long after the answer: Mail ends at its cap, 10:05, the 25 minutes to
  // the marker are unanswered (1500), and away starts only at the marker. The long pause from
  // 01:00 on the 22nd to the start of the 24th gives 82800 and 86400 seconds, so the 23rd has a
  // row with no answer. In the backwards case Code at 10:50 covers nothing, because the away time
  // ends right before it, and 09:00 to 09:40 has no later answer to claim it (2400).
  const MarkerCase cases[] = {
      {"away in the middle of the day",
       Answer("Mon Dec 21 09:00:00 2026", "Mail") + Away("Mon Dec 21 09:40:00 2026") +
           Answer("Mon Dec 21 10:50:00 2026", "Code") + Quit("Mon Dec 21 11:00:00 2026"),
       {},
       Csv({kSummaryHead, "answer,Mail,2400,80.0", "answer,Code,600,20.0", "tracked,,3000,100.0", "unanswered,,0,",
            "not running,,0,", "away,,4200,"}),
       ""},
      {"away long after the answer: capped, unanswered, then away",
       Answer("Mon Dec 21 09:00:00 2026", "Mail") + Away("Mon Dec 21 10:30:00 2026") +
           Answer("Mon Dec 21 11:00:00 2026", "Code") + Quit("Mon Dec 21 11:20:00 2026"),
       {},
       Csv({kSummaryHead, "answer,Mail,3900,76.5", "answer,Code,1200,23.5", "tracked,,5100,100.0",
            "unanswered,,1500,", "not running,,0,", "away,,1800,"}),
       ""},
      {"a pause at the end of the day, across midnight, per day",
       Answer("Mon Dec 21 16:00:00 2026", "Mail") + Paused("Mon Dec 21 17:00:00 2026") +
           Answer("Tue Dec 22 08:00:00 2026", "Code") + Quit("Tue Dec 22 08:30:00 2026"),
       {"--per", "day"},
       Csv({kPerDayHead + ",paused_seconds," + kPerDayTail,
            "2026-12-21,2026-12-21T00:00:00+00:00,2026-12-22T00:00:00+00:00,3600,0,0,25200,Mail,3600",
            "2026-12-22,2026-12-22T00:00:00+00:00,2026-12-23T00:00:00+00:00,1800,0,0,28800,Code,1800"}),
       ""},
      {"away over midnight, per day, with a day of nothing but a pause",
       Answer("Mon Dec 21 23:00:00 2026", "Mail") + Away("Mon Dec 21 23:30:00 2026") +
           Answer("Tue Dec 22 00:45:00 2026", "Code") + Paused("Tue Dec 22 01:00:00 2026") +
           Answer("Thu Dec 24 00:00:00 2026", "Code") + Quit("Thu Dec 24 00:10:00 2026"),
       {"--per", "day"},
       Csv({kPerDayHead + ",away_seconds,paused_seconds," + kPerDayTail,
            "2026-12-21,2026-12-21T00:00:00+00:00,2026-12-22T00:00:00+00:00,1800,0,0,1800,0,Mail,1800",
            "2026-12-22,2026-12-22T00:00:00+00:00,2026-12-23T00:00:00+00:00,900,0,0,2700,82800,Code,900",
            "2026-12-23,2026-12-23T00:00:00+00:00,2026-12-24T00:00:00+00:00,0,0,0,0,86400,,0",
            "2026-12-24,2026-12-24T00:00:00+00:00,2026-12-25T00:00:00+00:00,600,0,0,0,0,Code,600"}),
       ""},
      {"both in one summary, away first",
       Answer("Mon Dec 21 09:00:00 2026", "Mail") + Paused("Mon Dec 21 09:10:00 2026") +
           Answer("Mon Dec 21 09:40:00 2026", "Mail") + Away("Mon Dec 21 09:50:00 2026") +
           Answer("Mon Dec 21 10:00:00 2026", "Mail") + Quit("Mon Dec 21 10:05:00 2026"),
       {},
       Csv({kSummaryHead, "answer,Mail,1500,100.0", "tracked,,1500,100.0", "unanswered,,0,", "not running,,0,",
            "away,,600,", "paused,,1800,"}),
       ""},
      {"the marker's text typed as an answer: no empty line after it",
       Answer("Mon Dec 21 09:00:00 2026", "Mail") + Answer("Mon Dec 21 09:30:00 2026", "-away-") +
           Answer("Mon Dec 21 10:00:00 2026", "-paused-") + Quit("Mon Dec 21 10:30:00 2026"),
       {},
       Csv({kSummaryHead, "answer,'-away-,1800,33.3", "answer,'-paused-,1800,33.3", "answer,Mail,1800,33.3",
            "tracked,,5400,100.0", "unanswered,,0,", "not running,,0,"}),
       ""},
      {"a marker as the last line, its empty line not yet there: a marker, nothing after it",
       Answer("Mon Dec 21 09:00:00 2026", "Mail") + Answer("Mon Dec 21 09:30:00 2026", "-paused-"),
       {},
       Csv({kSummaryHead, "answer,Mail,1800,100.0", "tracked,,1800,100.0", "unanswered,,0,", "not running,,0,"}),
       ""},
      {"a marker torn before its line end: left out with a notice",
       Answer("Mon Dec 21 09:00:00 2026", "Mail") + "Mon Dec 21 09:30:00 2026\t-away-",
       {},
       Csv({kSummaryHead, "answer,Mail,3600,100.0", "tracked,,3600,100.0", "unanswered,,0,", "not running,,0,"}),
       ": the last line (31 bytes) has no line end yet, as while VEK writes it; left out\n"},
      {"an away marker going back",
       Answer("Mon Dec 21 10:00:00 2026", "Mail") + Away("Mon Dec 21 09:30:00 2026") +
           Answer("Mon Dec 21 10:00:00 2026", "Code") + Quit("Mon Dec 21 10:30:00 2026"),
       {},
       Csv({kSummaryHead, "answer,Code,1800,100.0", "tracked,,1800,100.0", "unanswered,,0,", "not running,,0,",
            "away,,1800,"}),
       ":2: time stamp is 0:30:00 before that of line 1; nothing counted from line 1 to it\n"},
      {"backwards: the answer on return tells nothing of the away time",
       Answer("Mon Dec 21 08:30:00 2026", "Start") + Answer("Mon Dec 21 09:00:00 2026", "Mail") +
           Away("Mon Dec 21 09:40:00 2026") + Answer("Mon Dec 21 10:50:00 2026", "Code") +
           Answer("Mon Dec 21 11:00:00 2026", "Tea"),
       {"--backward"},
       Csv({kSummaryHead, "answer,Mail,1800,75.0", "answer,Tea,600,25.0", "tracked,,2400,100.0",
            "unanswered,,2400,", "not running,,0,", "away,,4200,"}),
       ""},
      {"an away marker whose next record lies after now: nothing after it, as after the last record",
       Answer("Mon Dec 21 09:00:00 2026", "Mail") + Away("Mon Dec 21 09:40:00 2026") +
           Answer("Mon Dec 21 10:50:00 2026", "Code"),
       {"--now", "2026-12-21 10:00:00"},
       Csv({kSummaryHead, "answer,Mail,2400,100.0", "tracked,,2400,100.0", "unanswered,,0,", "not running,,0,"}),
       ""},
      {"the timeline names the kinds",
       Answer("Mon Dec 21 09:00:00 2026", "Mail") + Away("Mon Dec 21 09:40:00 2026") +
           Answer("Mon Dec 21 10:50:00 2026", "Code") + Paused("Mon Dec 21 11:00:00 2026") +
           Answer("Mon Dec 21 12:00:00 2026", "Code") + Quit("Mon Dec 21 12:10:00 2026"),
       {"--timeline"},
       Csv({"start,end,seconds,kind,answer", "2026-12-21T09:00:00+00:00,2026-12-21T09:40:00+00:00,2400,answer,Mail",
            "2026-12-21T09:40:00+00:00,2026-12-21T10:50:00+00:00,4200,away,",
            "2026-12-21T10:50:00+00:00,2026-12-21T11:00:00+00:00,600,answer,Code",
            "2026-12-21T11:00:00+00:00,2026-12-21T12:00:00+00:00,3600,paused,",
            "2026-12-21T12:00:00+00:00,2026-12-21T12:10:00+00:00,600,answer,Code"}),
       ""},
  };
  // In the table above, a marker that is the last record has no next one to run to, so it is given
  // no time and no row appears for it.
  CheckMarkerCases(cases);
}

// A back marker: the user came back before the interval ran out. The away
// time ends there, and the answer from before the away goes on (forwards);
// after a quit marker nothing goes on; backwards it is a record boundary.
TEST_F(ReportMarkerTest, AfterABackMarkerTheAnswerGoesOn) {
  // Mail counts 09:00 to 09:10 and again 09:30 to 10:00, 600 + 1800 = 2400, with 1200 seconds away
  // between. Backwards nothing claims the ten minutes before the away marker or the half hour
  // before the quit: 600 + 1800 = 2400 unanswered.
  const std::string back = Answer("Mon Dec 21 09:00:00 2026", "Mail") + Away("Mon Dec 21 09:10:00 2026") +
                           Back("Mon Dec 21 09:30:00 2026") + Answer("Mon Dec 21 10:00:00 2026", "Code") +
                           Quit("Mon Dec 21 10:30:00 2026");
  // With the quit at 09:05 there is no running answer to go back to, so 09:30 to 10:00 is
  // unanswered (1800); the five minutes from the quit to the away marker are not running (300).
  const MarkerCase cases[] = {
      {"the answer goes on from the back marker", back, {},
       Csv({kSummaryHead, "answer,Mail,2400,57.1", "answer,Code,1800,42.9", "tracked,,4200,100.0",
            "unanswered,,0,", "not running,,0,", "away,,1200,"}),
       ""},
      {"the timeline", back, {"--timeline"},
       Csv({"start,end,seconds,kind,answer", "2026-12-21T09:00:00+00:00,2026-12-21T09:10:00+00:00,600,answer,Mail",
            "2026-12-21T09:10:00+00:00,2026-12-21T09:30:00+00:00,1200,away,",
            "2026-12-21T09:30:00+00:00,2026-12-21T10:00:00+00:00,1800,answer,Mail",
            "2026-12-21T10:00:00+00:00,2026-12-21T10:30:00+00:00,1800,answer,Code"}),
       ""},
      {"backwards: the next answer covers the time since the back marker", back, {"--backward"},
       Csv({kSummaryHead, "answer,Code,1800,100.0", "tracked,,1800,100.0", "unanswered,,2400,", "not running,,0,",
            "away,,1200,"}),
       ""},
      {"after a quit marker: unanswered",
       Answer("Mon Dec 21 09:00:00 2026", "Mail") + Quit("Mon Dec 21 09:05:00 2026") +
           Away("Mon Dec 21 09:10:00 2026") + Back("Mon Dec 21 09:30:00 2026") +
           Answer("Mon Dec 21 10:00:00 2026", "Code") + Quit("Mon Dec 21 10:30:00 2026"),
       {},
       Csv({kSummaryHead, "answer,Code,1800,85.7", "answer,Mail,300,14.3", "tracked,,2100,100.0",
            "unanswered,,1800,", "not running,,300,", "away,,1200,"}),
       ""},
      {"-back- typed as an answer: no empty line after it",
       Answer("Mon Dec 21 09:00:00 2026", "Mail") + Answer("Mon Dec 21 09:30:00 2026", "-back-") +
           Quit("Mon Dec 21 10:00:00 2026"),
       {},
       Csv({kSummaryHead, "answer,'-back-,1800,50.0", "answer,Mail,1800,50.0", "tracked,,3600,100.0",
            "unanswered,,0,", "not running,,0,"}),
       ""},
  };
  CheckMarkerCases(cases);
}

// The other formats show the same rows; a log without away or paused time
// shows neither in any format or view, as before these markers were.
TEST_F(ReportRunTest, AwayAndPausedRowsOnlyWhereThereIsSuchTime) {
  // One log with both kinds: away from 09:40 to 10:50 (4200 seconds, 1:10) and paused from 11:00
  // to 12:00 (3600, 1:00). The same two numbers must come back in each format.
  const std::string marked = Answer("Mon Dec 21 09:00:00 2026", "Mail") + Away("Mon Dec 21 09:40:00 2026") +
                             Answer("Mon Dec 21 10:50:00 2026", "Code") + Paused("Mon Dec 21 11:00:00 2026") +
                             Answer("Mon Dec 21 12:00:00 2026", "Code") + Quit("Mon Dec 21 12:10:00 2026");
  Outcome text = Run(marked, {"-f", "text", "--color", "never"});
  ASSERT_EQ(text.status, kExitOk) << text.err;
  EXPECT_NE(text.out.find("\nNot running      0:00\nAway             1:10\nPaused           1:00\n"), std::string::npos)
      << text.out;
  Outcome days = Run(marked, {"-f", "text", "--per", "day"});
  EXPECT_NE(days.out.find("Day               Tracked  Unanswered  Not running      Away    Paused  Most time on\n"
                          "Mon 2026-12-21       1:00        0:00         0:00      1:10      1:00  Mail (0:40)\n"
                          "Total                1:00        0:00         0:00      1:10      1:00\n"),
            std::string::npos)
      << days.out;
  Outcome json = Run(marked, {"-f", "json", "--per", "day"});
  nlohmann::json doc = nlohmann::json::parse(json.out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << json.out;
  EXPECT_EQ(doc["totals"]["away_seconds"], 4200);
  EXPECT_EQ(doc["totals"]["paused_seconds"], 3600);
  EXPECT_EQ(doc["periods"]["rows"][0]["away_seconds"], 4200);
  EXPECT_EQ(doc["periods"]["rows"][0]["paused_seconds"], 3600);
  Outcome html = Run(marked, {"-f", "html"});
  for (const char* piece : {"data-kind=\"away\" data-seconds=\"4200\"", "data-kind=\"paused\" data-seconds=\"3600\"",
                            "<rect class=\"away\" data-kind=\"away\"", "<rect class=\"paused\" data-kind=\"paused\"",
                            " data-away=\"4200\" data-paused=\"3600\"", "<th class=\"num\">Away</th>"}) {
    EXPECT_NE(html.out.find(piece), std::string::npos) << piece;
  }

  // kDay has no such markers: every format and view stays as it was.
  const std::vector<std::string> views[] = {{}, {"--timeline"}, {"--per", "day"}};
  for (const char* format : {"text", "csv", "json", "html"}) {
    for (const std::vector<std::string>& view : views) {
      std::vector<std::string> args = {"-f", format};
      args.insert(args.end(), view.begin(), view.end());
      SCOPED_TRACE(std::string(format) + (view.empty() ? "" : " " + view[0]));
      Outcome o = Run(kDay, args);
      ASSERT_EQ(o.status, kExitOk) << o.err;
      // The whole output is searched, not only the rows, so the words may not turn up in headings,
      // key names or class names either. The last pattern lacks its first letter to match both
      // Paused and paused.
      EXPECT_EQ(o.out.find("away"), std::string::npos);
      EXPECT_EQ(o.out.find("Away"), std::string::npos);
      EXPECT_EQ(o.out.find("aused"), std::string::npos);
    }
  }
}

struct FormulaCase {
  const char* name;
  std::string answer;
  std::vector<std::string> args;
  std::string row;  // a whole line of the CSV
};

// A cell a spreadsheet would take for a formula gets an apostrophe before
// it ("=1+1" came out as 2), in every view; --raw-csv keeps it as it is.
TEST_F(ReportRunTest, CsvCellsThatWouldBeFormulasAreText) {
  // The apostrophe is part of the field when it is quoted, so it stands inside the quotes. Only
  // the first character counts: a=b-c stays as it is. A minus sign is enough, which is why -quit-
  // typed as an answer shows as '-quit- in the other tables.
  const FormulaCase cases[] = {
      {"=", "=1+1", {}, "answer,'=1+1,600,100.0"},
      {"+", "+49 30 1234", {}, "answer,'+49 30 1234,600,100.0"},
      {"-", "-1", {}, "answer,'-1,600,100.0"},
      {"@", "@SUM(A1)", {}, "answer,'@SUM(A1),600,100.0"},
      {"a TAB first", "\tindented", {}, "answer,'\tindented,600,100.0"},
      {"quoted as well", "=HYPERLINK(\"x\",\"y\")", {}, "answer,\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\",600,100.0"},
      {"not first: left alone", "a=b-c", {}, "answer,a=b-c,600,100.0"},
      {"--raw-csv", "=1+1", {"--raw-csv"}, "answer,=1+1,600,100.0"},
      {"a category", "=x: y", {"--by", "category"}, "category,'=x,600,100.0"},
      {"the timeline", "=1+1", {"--timeline"},
       "2026-12-21T09:00:00+00:00,2026-12-21T09:10:00+00:00,600,answer,'=1+1"},
      {"most time on", "@me", {"--per", "day"},
       "2026-12-21,2026-12-21T00:00:00+00:00,2026-12-22T00:00:00+00:00,600,0,0,'@me,600"},
  };
  for (const FormulaCase& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o = Run(Answer("Mon Dec 21 09:00:00 2026", c.answer) + Quit("Mon Dec 21 09:10:00 2026"), c.args);
    ASSERT_EQ(o.status, kExitOk) << o.err;
    // Line breaks on both sides make this a comparison of the whole row, so anything added before
    // or after the field fails.
    EXPECT_NE(o.out.find("\r\n" + c.row + "\r\n"), std::string::npos) << o.out;
  }
}

struct ByteOrderMarkCase {
  const char* name;
  std::vector<std::string> args;
  bool mark;
};

// A UTF-8 byte-order mark, so that Excel reads the CSV as UTF-8: the
// default of vek-report.exe, asked for on Linux; CSV only.
TEST_F(ReportRunTest, CsvByteOrderMarkAsAskedOrTheSystemsDefault) {
#ifdef _WIN32
  // The one expectation here that differs by system: without either option the program on Windows
  // writes the mark.
  const bool systemDefault = true;
#else
  const bool systemDefault = false;
#endif
  const ByteOrderMarkCase cases[] = {
      {"--bom", {"--bom"}, true},
      {"--no-bom", {"--no-bom"}, false},
      {"the system's default", {kPlatformBom}, systemDefault},
      {"the timeline", {"--bom", "--timeline"}, true},
      {"never in JSON", {"--bom", "-f", "json"}, false},
      {"never in text", {"--bom", "-f", "text"}, false},
  };
  const std::string log = Answer("Mon Dec 21 09:00:00 2026", "K\xE4se") + Quit("Mon Dec 21 09:10:00 2026");
  for (const ByteOrderMarkCase& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o = Run(log, c.args);
    ASSERT_EQ(o.status, kExitOk) << o.err;
    EXPECT_EQ(o.out.compare(0, 3, "\xEF\xBB\xBF") == 0, c.mark) << o.out;
    // Only the cases with one argument are the plain summary, whose text is known here; the others
    // ask for another view or format.
    if (c.args.size() == 1) {
      EXPECT_EQ(o.out, (c.mark ? "\xEF\xBB\xBF" : "") +
                           Csv({kSummaryHead, "answer,K\xC3\xA4se,600,100.0", "tracked,,600,100.0", "unanswered,,0,",
                                "not running,,0,"}));
    }
  }
  // RunOn drops its own --no-bom once --bom is given, so the clash the program sees is the test's
  // alone.
  Outcome both = Run(log, {"--bom", "--no-bom"});
  EXPECT_EQ(both.status, kExitUsage);
}

// JSON says which schema it follows and which now it used, names the
// share's unit, and carries the problem lines themselves.
TEST_F(ReportRunTest, JsonCarriesItsSchemaItsNowAndTheProblemLines) {
  const std::string log = Answer("Mon Dec 21 09:00:00 2026", "Mail") + "older text K\xE4se\r\n" +
                          Answer("Mon Dec 21 10:00:00 2026", "Code") + Answer("Mon Dec 21 09:30:00 2026", "Tea") +
                          Quit("Mon Dec 21 09:20:00 2026") + Answer("Mon Dec 21 09:50:00 2026", "Tea") +
                          Answer("Tue Dec 21 10:00:00 2026", std::string(80, 'y'));
  Outcome o = Run(log, {"-f", "json", "--now", "2026-12-21 14:20:00"});
  ASSERT_EQ(o.status, kExitOk) << o.err;
  nlohmann::json doc = nlohmann::json::parse(o.out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << o.out;
  EXPECT_EQ(doc["schema_version"], 2);
  EXPECT_EQ(doc["now"], "2026-12-21T14:20:00+00:00");
  EXPECT_EQ(doc["problem_lines"], 4);
  ASSERT_TRUE(doc["answers"].is_array());
  EXPECT_EQ(doc["answers"][0]["name"], "Mail");
  EXPECT_EQ(doc["answers"][0]["percent_of_tracked"], 50.0);  // 1:00 of 2:00, as the text and CSV say
  EXPECT_EQ(doc["answers"][0]["share_of_tracked"], 0.5);     // the fraction, kept from schema 1
  const nlohmann::json expected = nlohmann::json::parse(R"([
    {"line": 2, "kind": "not_a_record", "text": "older text K\u00e4se",
     "reason": "not a record: \"older text K\u00e4se\""},
    {"line": 4, "kind": "going_back", "text": "Mon Dec 21 09:30:00 2026\tTea",
     "reason": "time stamp is 0:30:00 before that of line 3; nothing counted from line 3 to it"},
    {"line": 5, "kind": "going_back", "text": "Mon Dec 21 09:20:00 2026\t-quit-",
     "reason": "time stamp is 0:10:00 before that of line 4; nothing counted from line 4 to it"},
    {"line": 8, "kind": "not_a_record", "text": "Tue Dec 21 10:00:00 2026\t)" + std::string(80, 'y') + R"(",
     "reason": "not a record (its answer is 80 bytes; VEK writes at most 79): \"Tue Dec 21 10:00:00 2026^I)" +
                                                        std::string(35, 'y') + R"(...\""}
  ])");
  EXPECT_EQ(doc["problems"], expected) << doc["problems"].dump(1);

  // The first five, as on the error stream; every one with --all-problems.
  std::string many = Answer("Mon Dec 21 09:00:00 2026", "Mail");
  for (int i = 0; i < 7; ++i) many += "junk " + std::to_string(i) + "\r\n";
  many += Quit("Mon Dec 21 09:10:00 2026");
  // The count is of all seven in either case; only the list is cut to five. The last entry is
  // therefore junk 4 or junk 6, counted from 0.
  for (bool all : {false, true}) {
    std::vector<std::string> args = {"-f", "json"};
    if (all) args.push_back("--all-problems");
    Outcome m = Run(many, args);
    nlohmann::json d = nlohmann::json::parse(m.out, nullptr, false);
    ASSERT_FALSE(d.is_discarded()) << m.out;
    EXPECT_EQ(d["problem_lines"], 7);
    ASSERT_EQ(d["problems"].size(), all ? 7u : 5u);
    EXPECT_EQ(d["problems"][all ? 6 : 4]["text"], all ? "junk 6" : "junk 4");
  }
}

// Every line of the text after its header, at most `columns` wide.
void ExpectLinesFit(const std::string& text, int columns) {
  // The header is left out because it holds the log's path, whose length is the test folder's and
  // not the report's doing.
  std::size_t from = text.find("\n\n");
  ASSERT_NE(from, std::string::npos) << text;
  for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
    std::string line = text.substr(from, end - from);
    // Columns, not bytes: the ellipsis is one column wide but three bytes in UTF-8.
    EXPECT_LE(AnswerText::Width(line), columns) << "'" << line << "' in\n" << text;
  }
}

struct WidthCase {
  const char* name;
  std::string columns;  // COLUMNS; empty: unset (a file: 80)
  std::vector<std::string> args;
  // The widest a line may be. At 200 columns this is no tight bound; there the piece shows that
  // the answer is still cut at 48.
  int fit;
  std::string piece;  // a cut answer that must be there
};

// Text fits the terminal's width (here COLUMNS, which overrides it) or 80
// columns into a file; long answers are cut with an ellipsis, not wrapped.
TEST_F(ReportRunTest, TextFitsTheWidth) {
  // 71 characters: short enough for a record, whose answer may hold 79 bytes, and longer than the
  // room it gets in each case below.
  const std::string longAnswer = "Writing the long report for the board: every figure, every table, twice";
  const std::string log = Answer("Mon Dec 21 09:00:00 2026", longAnswer) + Answer("Mon Dec 21 09:30:00 2026", "Mail") +
                          Quit("Mon Dec 21 09:40:00 2026");
  // In the timeline the times take 33 columns, so 47 are left of 80 and 27 of 60, the ellipsis
  // included. In the summary the answer's column stops at 48 even where there is room. Per day the
  // answer is cut to 21 columns; per week, where the label's column is 3 wider, to 18.
  const WidthCase cases[] = {
      {"a file: 80 columns", "", {}, 80, "Writing the long report for the board: every fi\u2026  "},
      {"40 columns", "40", {}, 40, "\nWriting t\u2026       0:30"},
      {"a wide terminal: as before, up to 48", "200", {}, 200, "Writing the long report for the board: every fi\u2026  "},
      {"per day", "", {"--per", "day"}, 80, "  Writing the long rep\u2026 (0:30)\n"},
      {"per week", "", {"--per", "week"}, 80, "  Writing the long \u2026 (0:30)\n"},
      {"the timeline", "", {"--timeline"}, 80,
       "  09:00:00  09:30:00    0:30:00  Writing the long report for the board: every f\u2026\n"},
      {"the timeline in 60", "60", {"--timeline"}, 60, "  09:00:00  09:30:00    0:30:00  Writing the long report fo\u2026\n"},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.name);
    columns_ = c.columns;
    std::vector<std::string> args = {"-f", "text"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Outcome o = Run(log, args);
    ASSERT_EQ(o.status, kExitOk) << o.err;
    ExpectLinesFit(o.out, c.fit);
    EXPECT_NE(o.out.find(c.piece), std::string::npos) << o.out;
  }
  columns_.clear();
}

// The label of a week is wider than a day's: the numbers stay under
// their headings.
TEST_F(ReportRunTest, TextPerWeekKeepsTheColumnsUnderTheirHeadings) {
  // The label "week of 2026-12-21" has 18 characters and a day's, "Mon 2026-12-21", 14. The now
  // far after the log gives Lunch its full hour, so tracked is 40 + 65 + 60 minutes, 2:45.
  Outcome o = Run(kDay, {"-f", "text", "--per", "week", "--interval", "60"});
  ASSERT_EQ(o.status, kExitOk) << o.err;
  EXPECT_NE(o.out.find("Week                 Tracked  Unanswered  Not running  Most time on\n"
                       "week of 2026-12-21      2:45        1:25         1:50  Code (1:05)\n"
                       "Total                   2:45        1:25         1:50\n"),
            std::string::npos)
      << o.out;
}

// Where the clock repeats (the autumn hour), the timeline's times carry
// their offset, on that day only.
TEST_F(ReportRunTest, TimelineMarksTheOffsetOnTheDayTheClockRepeats) {
  // A from 02:30+02 to 02:10+01 is 40 minutes although the clock shows an earlier end, which is
  // what the offsets are there to explain. The day before has no repeated hour and stays without
  // them; a stretch that runs over midnight ends at 24:00:00 there, and its rest opens the next
  // day at 00:00:00.
  Outcome o = Run(Answer("Sat Oct 24 22:00:00 2026", "Late") + Quit("Sat Oct 24 22:30:00 2026") +
                      Answer("Sun Oct 25 02:30:00 2026", "A") + Answer("Sun Oct 25 02:10:00 2026", "B") +
                      Quit("Sun Oct 25 03:00:00 2026"),
                  {"-f", "text", "--timeline", "--tz", "CET-1CEST,M3.5.0,M10.5.0/3", "--from", "2026-10-24", "--to",
                   "2026-10-25"});
  ASSERT_EQ(o.status, kExitOk) << o.err;
  EXPECT_NE(o.out.find("Sat 2026-10-24\n"
                       "  22:00:00  22:30:00    0:30:00  Late\n"
                       "  22:30:00  24:00:00    1:30:00  (not running)\n"),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("Sun 2026-10-25\n"
                       "  00:00:00+02  02:30:00+02    2:30:00  (not running)\n"
                       "  02:30:00+02  02:10:00+01    0:40:00  A\n"
                       "  02:10:00+01  03:00:00+01    0:50:00  B\n"),
            std::string::npos)
      << o.out;
}

#ifndef _WIN32
// On a terminal the text takes the terminal's width (TIOCGWINSZ): a
// pseudo-terminal of 50 columns as standard output.
TEST_F(ReportRunTest, TextOnATerminalTakesItsWidth) {
  // The test reads at the master's end what the program writes to the other. O_NOCTTY keeps the
  // pair from becoming the test process's controlling terminal, and grantpt and unlockpt have to
  // come before the other end can be opened.
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  struct termios raw;
  tcgetattr(terminal, &raw);
  cfmakeraw(&raw);  // no CR before each LF
  tcsetattr(terminal, TCSANOW, &raw);
  // Set before the run, because a new pseudo-terminal has no size of its own for the program to
  // find.
  struct winsize size = {};
  size.ws_col = 50;
  size.ws_row = 20;
  ASSERT_EQ(ioctl(terminal, TIOCSWINSZ, &size), 0);

  test_support::WriteBytes(Log(), Answer("Mon Dec 21 09:00:00 2026", std::string(60, 'w')) +
                                      Quit("Mon Dec 21 09:10:00 2026"));
  std::string log = Log();
  // No -o, so the report goes to standard output, and no -f, so it comes in the default format,
  // which the last check shows to be text.
  std::vector<std::string> all = {"vek-report", log, "-r", "all", "--tz", "UTC0", "--now", "2027-01-01 00:00:00",
                                  "--color", "never"};
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(&a[0]);
  // COLUMNS would win over the terminal's own width and hide what is tested.
  SetColumns("");
  // What the test program has buffered so far belongs to the real output; unflushed, it would land
  // in the terminal after the switch.
  std::fflush(stdout);
  // A second descriptor keeps the real standard output open while 1 points to the terminal; dup2
  // brings it back from there.
  int saved = dup(1);
  dup2(terminal, 1);
  ReportOptions options;
  int status = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &options, stderr, stderr);
  if (status < 0) status = RunReport(options, stderr);
  // Has to come before descriptor 1 is switched back, or the end of the report would go to the
  // real output.
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  close(terminal);
  EXPECT_EQ(status, kExitOk);
  std::string text;
  char buffer[4096];
  for (;;) {
    struct pollfd ready = {master, POLLIN, 0};
    if (poll(&ready, 1, 0) <= 0) break;  // all of it is in already: written before the terminal closed
    ssize_t got = read(master, buffer, sizeof buffer);
    // Once this side is drained and the other end is closed, Linux answers the read with an error
    // and not with 0, so both end the loop.
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(master);
  ExpectLinesFit(text, 50);
  EXPECT_NE(text.find("\nwwwwwwwwwwwwwwwwwww\u2026      0:10"), std::string::npos) << text;
}
#endif

#ifndef _WIN32
// A zone by name (Linux): the zone database's file gives the offsets of the
// stamps, and the header names the zone, as it always did.
TEST_F(ReportRunTest, ZoneByNameReadsTheStampsInThatZone) {
  // Both clock changes in one log. Mail from 01:30+01 to 03:10+02 has 40 real minutes, not 1:40; A
  // has 40 through the repeated hour. Equal times are listed by name, B before Coding, though
  // Coding was logged first.
  const std::string log = Answer("Sun Mar 29 01:30:00 2026", "Mail") + Answer("Sun Mar 29 03:10:00 2026", "Coding") +
                          Quit("Sun Mar 29 04:00:00 2026") + Answer("Sun Oct 25 02:30:00 2026", "A") +
                          Answer("Sun Oct 25 02:10:00 2026", "B") + Quit("Sun Oct 25 03:00:00 2026");
  Outcome text = Run(log, {"--tz", "Europe/Berlin", "-f", "text", "--color", "never"});
  ASSERT_EQ(text.status, kExitOk) << text.err;
  EXPECT_EQ(text.err, "");
  // The whole text is compared, bars too: they are drawn in eighths of a block with 30 blocks for
  // 100 percent. 27.8 percent gives 8.33, rounded to eight full blocks and three eighths; 22.2
  // gives 6.67, six and five eighths. Not running is the time from 29 March 04:00 to 25 October
  // 02:30, 210 days less 1:30, which is 5038:30.
  EXPECT_EQ(text.out,
            "VEK report: everything\n"
            "log " + Log() + ", times in Europe/Berlin\n"
            "an answer counts until the next record, at most 1:05\n"
            "(interval 1:00 and grace 0:05)\n"
            "\n"
            "Answer           Time   Share\n"
            "B                0:50   27.8%  \u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u258d\n"
            "Coding           0:50   27.8%  \u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u258d\n"
            "A                0:40   22.2%  \u2588\u2588\u2588\u2588\u2588\u2588\u258b\n"
            "Mail             0:40   22.2%  \u2588\u2588\u2588\u2588\u2588\u2588\u258b\n"
            "-----------------------------\n"
            "Tracked          3:00\n"
            "Unanswered       0:00\n"
            "Not running   5038:30\n");
  // The day's range cuts the long stretch without a running program at midnight: 04:00 to 24:00
  // are 20 hours, 72000 seconds.
  Outcome spring = Run(log, {"--tz", "Europe/Berlin", "--timeline", "--from", "2026-03-29", "--to", "2026-03-29"});
  EXPECT_EQ(spring.out, Csv({"start,end,seconds,kind,answer",
                             "2026-03-29T01:30:00+01:00,2026-03-29T03:10:00+02:00,2400,answer,Mail",
                             "2026-03-29T03:10:00+02:00,2026-03-29T04:00:00+02:00,3000,answer,Coding",
                             "2026-03-29T04:00:00+02:00,2026-03-30T00:00:00+02:00,72000,not running,"}));
  // Nothing follows the last quit marker, so the timeline ends at 03:00 with no row for the rest
  // of the day. At its start the range cuts the same long stretch: 00:00 to 02:30 are 9000
  // seconds.
  Outcome autumn = Run(log, {"--tz", "Europe/Berlin", "--timeline", "--from", "2026-10-25", "--to", "2026-10-25"});
  EXPECT_EQ(autumn.out, Csv({"start,end,seconds,kind,answer",
                             "2026-10-25T00:00:00+02:00,2026-10-25T02:30:00+02:00,9000,not running,",
                             "2026-10-25T02:30:00+02:00,2026-10-25T02:10:00+01:00,2400,answer,A",
                             "2026-10-25T02:10:00+01:00,2026-10-25T03:00:00+01:00,3000,answer,B"}));
}
#endif

}  // namespace
