// vek-report over one log per machine, inside one process: the logs merged
// as one diary (the merge's own rules are core/log_merge's table), --by log
// in every view, each log's problems under its own name, and the logs the
// settings file names besides its LogFile.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <nlohmann/json.hpp>

#include "log_location.h"
#include "report.h"
#include "report_in_process.h"
#include "test_support.h"

namespace {

using report_test::Answer;
using report_test::Quit;
using report_test::Away;
using report_test::Csv;


using report_test::Outcome;

// Each test gets a fixture, and so a scratch folder, of its own; within one test the folder stays,
// and logs, report and messages of successive runs replace each other in it. An Outcome holds
// copies of the texts, so outcomes of several runs can be compared after the last one.
class ReportMergeTest : public testing::Test {
 protected:
  // `args` (the logs among them) first, then whatever of the defaults they
  // do not set: CSV summary of everything, UTC, a fixed now.
  Outcome Run(const std::vector<std::string>& args) { return report_test::Run({"vek-report"}, args, dir_); }

  // Overwrites a file of the same name, which lets a table of cases reuse one pair of paths. The
  // path returned is the spelling the report prints, so expected rows and messages are built from
  // it.
  std::string Put(const std::string& name, const std::string& bytes) {
    test_support::WriteBytes(dir_.File(name), bytes);
    return dir_.File(name);
  }

  test_support::ScratchDir dir_;
};

const std::string kSummaryHead = "kind,name,seconds,percent_of_tracked";

// The office asks from 9:00 to its quit at 12:00; the laptop answers a call
// in between, and runs again on the train home.
const std::string kOffice = Answer("Mon Dec 21 09:00:00 2026", "Mail") + Answer("Mon Dec 21 09:30:00 2026", "Code") +
                            Quit("Mon Dec 21 12:00:00 2026");
// No quit marker ends the train record, so as the log's last answer it covers one whole interval:
// 13:00 to 14:00, 3600 seconds, with the default 60 minutes.
const std::string kLaptop = Answer("Mon Dec 21 10:00:00 2026", "Call") + Quit("Mon Dec 21 10:20:00 2026") +
                            Answer("Mon Dec 21 13:00:00 2026", "Train: home");

// One pair of logs and one run over them. An empty `out` leaves the report unchecked, while an
// empty `messages` demands that the error output be empty.
struct MergeRunCase {
  const char* name;
  std::string office, laptop;
  std::vector<std::string> args;  // after the two logs
  int status;
  std::string out;                    // exactly, where not empty
  std::vector<std::string> messages;  // parts of the messages
};

TEST_F(ReportMergeTest, LogsOfTwoMachines) {
  // The paths are needed before the files exist: --by log puts them into the rows, and messages
  // about a log name it by its path.
  const std::string office = dir_.File("office.log"), laptop = dir_.File("laptop.log");
  // The first case by hand: Mail has 09:00 to 09:30 (1800). Code is capped 65 minutes after 09:30,
  // at 10:35, and loses 10:00 to 10:20 to Call, which leaves 1800 + 900 = 2700. From 10:35 to the
  // office's quit at 12:00 is unanswered (5100), from there to 13:00 nothing runs (3600), and the
  // train has 3600. Tracked is 1800 + 2700 + 1200 + 3600 = 9300. Grouped by log, the same
  // stretches give the laptop 1200 + 3600 = 4800 and the office 4500.
  const MergeRunCase cases[] = {
      // Code runs on after the call (the office's unanswered time is no
      // answer), unanswered outweighs the laptop's not running, and each
      // log's quit ends only its own time.
      {"one diary: each moment once, the later record winning",
       kOffice,
       kLaptop,
       {},
       kExitOk,
       Csv({kSummaryHead, "answer,Train: home,3600,38.7", "answer,Code,2700,29.0", "answer,Mail,1800,19.4",
            "answer,Call,1200,12.9", "tracked,,9300,100.0", "unanswered,,5100,", "not running,,3600,"}),
       {}},
      {"--by log: the time of each log's answers",
       kOffice,
       kLaptop,
       {"--by", "log"},
       kExitOk,
       Csv({kSummaryHead, "log," + laptop + ",4800,51.6", "log," + office + ",4500,48.4", "tracked,,9300,100.0",
            "unanswered,,5100,", "not running,,3600,"}),
       {}},
      {"--by log in the timeline: each answer with its log",
       kOffice,
       kLaptop,
       {"--by", "log", "--timeline", "--from", "2026-12-21", "--to", "2026-12-21"},
       kExitOk,
       Csv({"start,end,seconds,kind,answer",
            "2026-12-21T09:00:00+00:00,2026-12-21T09:30:00+00:00,1800,answer," + office + ": Mail",
            "2026-12-21T09:30:00+00:00,2026-12-21T10:00:00+00:00,1800,answer," + office + ": Code",
            "2026-12-21T10:00:00+00:00,2026-12-21T10:20:00+00:00,1200,answer," + laptop + ": Call",
            "2026-12-21T10:20:00+00:00,2026-12-21T10:35:00+00:00,900,answer," + office + ": Code",
            "2026-12-21T10:35:00+00:00,2026-12-21T12:00:00+00:00,5100,unanswered,",
            "2026-12-21T12:00:00+00:00,2026-12-21T13:00:00+00:00,3600,not running,",
            "2026-12-21T13:00:00+00:00,2026-12-21T14:00:00+00:00,3600,answer," + laptop + ": Train: home"}),
       {}},
      {"--by log per day: the log with the most time",
       kOffice,
       kLaptop,
       {"--by", "log", "--per", "day"},
       kExitOk,
       Csv({"day,start,end,tracked_seconds,unanswered_seconds,not_running_seconds,most_time_on,most_time_seconds",
            "2026-12-21,2026-12-21T00:00:00+00:00,2026-12-22T00:00:00+00:00,9300,5100,3600," + laptop + ",4800"}),
       {}},
      {"away on the laptop only: the office's answer counts",
       Answer("Mon Dec 21 09:00:00 2026", "Mail") + Answer("Mon Dec 21 09:40:00 2026", "Mail") +
           Quit("Mon Dec 21 10:00:00 2026"),
       Answer("Mon Dec 21 08:50:00 2026", "Call") + Away("Mon Dec 21 09:10:00 2026") +
           Quit("Mon Dec 21 10:00:00 2026"),
       {},
       kExitOk,
       Csv({kSummaryHead, "answer,Mail,3600,85.7", "answer,Call,600,14.3", "tracked,,4200,100.0", "unanswered,,0,",
            "not running,,0,"}),
       {}},
      {"logs apart in time: the totals of each log by itself, added",
       kOffice,
       Answer("Tue Dec 22 10:00:00 2026", "Code") + Quit("Tue Dec 22 10:45:00 2026"),
       {},
       kExitOk,
       Csv({kSummaryHead, "answer,Code,6600,78.6", "answer,Mail,1800,21.4", "tracked,,8400,100.0",
            "unanswered,,5100,", "not running,,0,"}),
       {}},
      {"problems of each log under its name",
       kOffice + "not a record\r\n",
       Answer("Tue Dec 21 10:00:00 2026", "Call"),
       {"--strict"},
       kExitBadLines,
       "",
       {office + ":5: ", laptop + ":1: ", "2 problem lines in the logs"}},
      {"a torn last line of one log, named",
       kOffice,
       kLaptop + "Mon Dec 21 14:00:00 2026\tTra",
       {},
       kExitOk,
       "",
       {laptop + ": the last line (28 bytes) has no line end yet"}},
      {"one empty log: the other's report, and a word",
       kOffice,
       "",
       {},
       kExitOk,
       Csv({kSummaryHead, "answer,Code,3900,68.4", "answer,Mail,1800,31.6", "tracked,,5700,100.0",
            "unanswered,,5100,", "not running,,0,"}),
       {"'" + laptop + "' holds no records"}},
      {"no record in either", "", "garbage\r\n", {}, kExitEmptyLog, "",
       {laptop + ":1: ", "none of the logs holds a record (see the lines above)"}},
  };
  for (const MergeRunCase& c : cases) {
    SCOPED_TRACE(c.name);
    Put("office.log", c.office);
    Put("laptop.log", c.laptop);
    std::vector<std::string> args = {office, laptop};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Outcome o = Run(args);
    EXPECT_EQ(o.status, c.status) << o.err;
    if (!c.out.empty()) {
      EXPECT_EQ(o.out, c.out);
    }
    for (const std::string& m : c.messages) EXPECT_NE(o.err.find(m), std::string::npos) << o.err;
    // Without this a stray notice in a case that expects none would pass unseen.
    if (c.messages.empty()) {
      EXPECT_EQ(o.err, "");
    }
  }
}

// The file holds the laptop's records after the office's, so its stamps go back from 12:00 to
// 10:00 and a notice is due; only status and report are compared. Naming the file a second time
// must not add its time again.
TEST_F(ReportMergeTest, SameLogTwiceIsTheLogOnce) {
  const std::string log = Put("office.log", kOffice + kLaptop);
  Outcome once = Run({log, "--per", "day"});
  Outcome twice = Run({log, log, "--per", "day"});
  EXPECT_EQ(once.status, kExitOk) << once.err;
  EXPECT_EQ(twice.status, kExitOk) << twice.err;
  EXPECT_EQ(twice.out, once.out);
}

// Checks the grouping where each format shows it: a field and an array of its own in JSON, a
// column heading in text and HTML, and in HTML also the title of a stretch in the chart. Here
// `log` joins both paths in the order given, while `logs` is ordered by time, so the laptop comes
// first.
TEST_F(ReportMergeTest, EveryFormatGroupsByLog) {
  const std::string office = Put("office.log", kOffice), laptop = Put("laptop.log", kLaptop);
  Outcome json = Run({office, laptop, "--by", "log", "-f", "json"});
  ASSERT_EQ(json.status, kExitOk) << json.err;
  nlohmann::json report = nlohmann::json::parse(json.out);
  EXPECT_EQ(report["grouping"], "log");
  EXPECT_EQ(report["log"], office + " + " + laptop);
  ASSERT_EQ(report["logs"].size(), 2u);
  EXPECT_EQ(report["logs"][0]["name"], laptop);
  EXPECT_EQ(report["logs"][0]["seconds"], 4800);

  Outcome text = Run({office, laptop, "--by", "log", "-f", "text", "--color", "never"});
  ASSERT_EQ(text.status, kExitOk) << text.err;
  EXPECT_NE(text.out.find("log " + office + " + " + laptop + ", times in"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("\nLog "), std::string::npos) << text.out;

  Outcome html = Run({office, laptop, "--by", "log", "-f", "html"});
  ASSERT_EQ(html.status, kExitOk) << html.err;
  EXPECT_NE(html.out.find("<th>Log</th>"), std::string::npos);
  EXPECT_NE(html.out.find("<title>" + laptop + ": Call, 10:00:00 to 10:20:00"), std::string::npos);
}

TEST_F(ReportMergeTest, LogsThatCannotBeRead) {
  const std::string office = Put("office.log", kOffice);
  // One readable log is not enough: a report on the office alone would look complete, so the run
  // ends without any output.
  Outcome missing = Run({office, dir_.File("laptop.log")});
  EXPECT_EQ(missing.status, kExitCannotRead);
  EXPECT_NE(missing.err.find("cannot read the log '" + dir_.File("laptop.log") + "'"), std::string::npos)
      << missing.err;
  EXPECT_EQ(missing.out, "");

  // Standard input can be read only once, so naming it for two logs is refused as a usage error.
  Outcome stdinTwice = Run({"-", "-"});
  EXPECT_EQ(stdinTwice.status, kExitUsage);
  EXPECT_NE(stdinTwice.err.find("standard input"), std::string::npos) << stdinTwice.err;
}

// The settings file may name the other machines' logs besides its LogFile.
TEST_F(ReportMergeTest, SettingsNameTheOtherLogs) {
  // An empty `error` means that the call must succeed; otherwise it must return false with `error`
  // as a part of the message.
  struct Case {
    const char* name;
    std::string ini;
    std::vector<std::string> logs;
    std::string error;
  };
  const std::string a = dir_.File("a.log"), b = dir_.File("b.log");
  // Entries go by the number in the key, not by their place in the file: OtherLog3 stands before
  // OtherLog1 in the second case, yet the result is a, then b.
  const Case cases[] = {
      {"none", "[VEK]\r\nLogFile=x\r\n", {}, ""},
      {"in order, gaps and empty values skipped",
       "[VEK]\r\nOtherLog3=" + b + "\r\nOtherLog1=" + a + "\r\nOtherLog2=\r\n", {a, b}, ""},
      {"only up to OtherLog9", "[VEK]\r\nOtherLog9=" + a + "\r\nOtherLog10=" + b + "\r\n", {a}, ""},
      {"one too long to be a path", "[VEK]\r\nOtherLog1=" + std::string(300, 'x') + "\r\n", {}, "OtherLog1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string ini = Put("VEK.INI", c.ini);
    std::vector<std::string> logs;
    std::string error;
    EXPECT_EQ(LogLocation::OtherLogs(ini, &logs, &error), c.error.empty());
    EXPECT_EQ(logs, c.logs);
    if (!c.error.empty()) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

#ifndef _WIN32
// No log named: the settings file's LogFile and its OtherLog entries, as
// one diary. (Windows, beside the program: the same reading of the file.)
TEST_F(ReportMergeTest, WithoutALogNamedTheSettingsGiveAllLogs) {
  std::string config = dir_.File("config");
  for (const std::string& d : {config, config + "/vek"}) mkdir(d.c_str(), 0700);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  const std::string office = Put("office.log", kOffice), laptop = Put("laptop.log", kLaptop);
  test_support::WriteBytes(config + "/vek/vek.ini", "[VEK]\nLogFile=" + office + "\nOtherLog1=" + laptop + "\n");
  // No log in the arguments, so the settings file decides. Its LogFile takes the place of the
  // first log named and OtherLog1 that of the second, hence the same order in the run it is
  // compared with.
  Outcome found = Run({"--by", "log"});
  Outcome named = Run({office, laptop, "--by", "log"});
  EXPECT_EQ(found.status, kExitOk) << found.err;
  EXPECT_EQ(found.out, named.out);
  // The environment belongs to the whole process; left set, it would point later tests at a folder
  // of this one.
  unsetenv("XDG_CONFIG_HOME");
}
#endif

}  // namespace
