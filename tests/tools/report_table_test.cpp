// vek-report for a bill and a timesheet: the table of periods by answers or
// categories, every group in JSON's period rows, decimal hours, and each
// answer's time per day rounded. A small log, the command line as a user
// gives it, the report's exact bytes (CSV and text) or its JSON read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "report.h"
#include "report_in_process.h"
#include "test_support.h"

namespace {

using report_test::Answer;
using report_test::Quit;
using report_test::Csv;


// Monday: Code 7 min, Mail 3, code 12 (Code: 19 in all), Proj: a 2, Proj: b 2;
// Tuesday: Code 1. Not running from Monday 09:26 to Tuesday 10:00.
const std::string kLog = Answer("Mon Dec 21 09:00:00 2026", "Code") + Answer("Mon Dec 21 09:07:00 2026", "Mail") +
                         Answer("Mon Dec 21 09:10:00 2026", "code") + Answer("Mon Dec 21 09:22:00 2026", "Proj: a") +
                         Answer("Mon Dec 21 09:24:00 2026", "Proj: b") + Quit("Mon Dec 21 09:26:00 2026") +
                         Answer("Tue Dec 22 10:00:00 2026", "Code") + Quit("Tue Dec 22 10:01:00 2026");

// Each of these three is only the start of a CSV row: the period's label, its start and its end,
// where the end is the midnight at which the next period begins. A case appends its own figures,
// so the leading comma belongs to the appended part.
const std::string kMonday = "2026-12-21,2026-12-21T00:00:00+00:00,2026-12-22T00:00:00+00:00";
const std::string kTuesday = "2026-12-22,2026-12-22T00:00:00+00:00,2026-12-23T00:00:00+00:00";
// Weeks run from Monday to Monday. The row covers the full week even though the log stops on
// Tuesday, so the end is the 28th and not the 23rd.
const std::string kWeek = "2026-12-21,2026-12-21T00:00:00+00:00,2026-12-28T00:00:00+00:00";
// With rounding on, CSV output opens with this line, ahead of the column names. The wording must
// match to the byte, and the text and HTML reports carry the same sentence without the leading
// mark and tool name.
const std::string kUp15 = "# vek-report: each answer's time per day rounded up to a multiple of 15 minutes";
const std::string kNearest6 = "# vek-report: each answer's time per day rounded to the nearest multiple of 6 minutes";

using report_test::Outcome;

// Runs the report on a log written to a scratch directory and hands back its status, output and
// error text. Each test gets its own fixture object, while several runs within one test share the
// directory and the log's path.
class ReportTableTest : public testing::Test {
 protected:
  // Everything, UTC, a fixed now, CSV unless `args` say otherwise.
  Outcome Run(const std::vector<std::string>& args, const std::string& log = kLog) {
    // The log is written anew on every call, so a run with a log of its own leaves nothing behind
    // for the next one, which gets kLog again unless told otherwise.
    test_support::WriteBytes(dir_.File("VEK.LOG"), log);
    return report_test::Run({"vek-report", dir_.File("VEK.LOG")}, args, dir_);
  }

  test_support::ScratchDir dir_;
};

// One command line with the exact bytes it must print. The name goes into the failure trace, as
// all the cases share one loop.
struct CsvCase {
  const char* name;
  std::vector<std::string> args;
  std::string csv;
};

// The figures follow from kLog. Tracked time is 26 + 1 = 27 minutes, or 1620 s. Not running is
// Monday 09:26 to Tuesday 10:00, 24:34 or 88440 s, split at midnight into 52440 and 36000 in the
// rows per day. Rounding changes the answers, and with them the tracked total and the percentages,
// but leaves the not running time as it was.
TEST_F(ReportTableTest, CsvOfTablesRoundingAndDecimalHours) {
  // Rounding comes before grouping: Proj: a and Proj: b, 2 minutes each, become 15 + 15 = 30
  // minutes, where the category's own 4 minutes would give 15. To the nearest 6, Code's 19 minutes
  // on Monday become 18 and its 1 minute on Tuesday becomes 0, Mail's 3 become 6, and an answer
  // left with nothing gets no row. The timeline keeps each record as it was typed, so "code" stays
  // apart there while the sums merge it with Code.
  const CsvCase cases[] = {
      {"a table: the top answer a column, the rest other, totals on both edges",
       {"--per", "day", "--table", "--top", "1"},
       Csv({"day,start,end,Code,other_seconds,total_seconds", kMonday + ",1140,420,1560", kTuesday + ",60,0,60",
            "total,2026-12-21T00:00:00+00:00,2026-12-23T00:00:00+00:00,1200,420,1620"})},
      {"every answer a column: no other",
       {"--per", "week", "--table"},
       Csv({"week,start,end,Code,Mail,Proj: a,Proj: b,total_seconds", kWeek + ",1200,180,120,120,1620",
            "total,2026-12-21T00:00:00+00:00,2026-12-28T00:00:00+00:00,1200,180,120,120,1620"})},
      {"up to 15 minutes, each answer per day: Code's 19 and 1 minutes are 30 and 15",
       {"--round", "15"},
       Csv({kUp15, "kind,name,seconds,percent_of_tracked", "answer,Code,2700,50.0", "answer,Mail,900,16.7",
            "answer,Proj: a,900,16.7", "answer,Proj: b,900,16.7", "tracked,,5400,100.0", "unanswered,,0,",
            "not running,,88440,"})},
      {"a category is the sum of its answers' rounded times, not its own time rounded",
       {"--round", "15", "--by", "category"},
       Csv({kUp15, "kind,name,seconds,percent_of_tracked", "category,Code,2700,50.0", "category,Proj,1800,33.3",
            "category,Mail,900,16.7", "tracked,,5400,100.0", "unanswered,,0,", "not running,,88440,"})},
      {"to the nearest 6: half a step goes up, less than half a step in a day counts nothing",
       {"--round", "6", "--round-mode", "nearest"},
       Csv({kNearest6, "kind,name,seconds,percent_of_tracked", "answer,Code,1080,75.0", "answer,Mail,360,25.0",
            "tracked,,1440,100.0", "unanswered,,0,", "not running,,88440,"})},
      {"rounded per day: each day's row and its top answer",
       {"--per", "day", "--round", "15"},
       Csv({kUp15,
            "day,start,end,tracked_seconds,unanswered_seconds,not_running_seconds,most_time_on,most_time_seconds",
            kMonday + ",4500,0,52440,Code,1800", kTuesday + ",900,0,36000,Code,900"})},
      {"a rounded table of categories",
       {"--per", "week", "--table", "--top", "2", "--by", "category", "--round", "15"},
       Csv({kUp15, "week,start,end,Code,Proj,other_seconds,total_seconds", kWeek + ",2700,1800,900,5400",
            "total,2026-12-21T00:00:00+00:00,2026-12-28T00:00:00+00:00,2700,1800,900,5400"})},
      {"decimal hours: the columns are hours",
       {"--hours", "decimal", "--round", "15"},
       Csv({kUp15, "kind,name,hours,percent_of_tracked", "answer,Code,0.75,50.0", "answer,Mail,0.25,16.7",
            "answer,Proj: a,0.25,16.7", "answer,Proj: b,0.25,16.7", "tracked,,1.50,100.0", "unanswered,,0.00,",
            "not running,,24.57,"})},
      {"decimal hours per day, unrounded: 26 minutes are 0.43 hours",
       {"--hours", "decimal", "--per", "day"},
       Csv({"day,start,end,tracked_hours,unanswered_hours,not_running_hours,most_time_on,most_time_hours",
            kMonday + ",0.43,0.00,14.57,Code,0.32", kTuesday + ",0.02,0.00,10.00,Code,0.02"})},
      {"decimal hours in the timeline",
       {"--hours", "decimal", "--timeline", "--to", "2026-12-21"},
       Csv({"start,end,hours,kind,answer", "2026-12-21T09:00:00+00:00,2026-12-21T09:07:00+00:00,0.12,answer,Code",
            "2026-12-21T09:07:00+00:00,2026-12-21T09:10:00+00:00,0.05,answer,Mail",
            "2026-12-21T09:10:00+00:00,2026-12-21T09:22:00+00:00,0.20,answer,code",
            "2026-12-21T09:22:00+00:00,2026-12-21T09:24:00+00:00,0.03,answer,Proj: a",
            "2026-12-21T09:24:00+00:00,2026-12-21T09:26:00+00:00,0.03,answer,Proj: b",
            "2026-12-21T09:26:00+00:00,2026-12-22T00:00:00+00:00,14.57,not running,"})},
  };
  // The checks in this loop don't stop the test, so one failing case still lets the others run and
  // report.
  for (const CsvCase& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o = Run(c.args);
    EXPECT_EQ(o.status, kExitOk) << o.err;
    EXPECT_EQ(o.out, c.csv);
    EXPECT_EQ(o.err, "");
  }
}

// A log that goes back to a day already left: that day's Code, 5 and 8
// minutes, is rounded as 13 minutes (15), not as two days' 5 and 8 (30).
TEST_F(ReportTableTest, RoundingSumsADayTheLogComesBackTo) {
  // Mail on Monday at 09:05 has no next record until Tuesday 10:00, so it stops at the limit of
  // 1:05: 65 minutes, rounded up to 75 (4500 s). The remaining 23:50 is unanswered, 85800 s. The
  // step back in time from Tuesday 10:05 to Monday 09:30 adds nothing to the time not running.
  const std::string log = Answer("Mon Dec 21 09:00:00 2026", "Code") + Answer("Mon Dec 21 09:05:00 2026", "Mail") +
                          Answer("Tue Dec 22 10:00:00 2026", "Code") + Quit("Tue Dec 22 10:05:00 2026") +
                          Answer("Mon Dec 21 09:30:00 2026", "Code") + Quit("Mon Dec 21 09:38:00 2026");
  Outcome days = Run({"--per", "day", "--round", "15"}, log);
  EXPECT_EQ(days.status, kExitOk) << days.err;
  EXPECT_EQ(days.out,
            Csv({kUp15, "day,start,end,tracked_seconds,unanswered_seconds,not_running_seconds,most_time_on,most_time_seconds",
                 kMonday + ",5400,49800,0,Mail,4500", kTuesday + ",900,36000,0,Code,900"}));
  // The summary must agree with the days: Code is 15 minutes on Monday plus 15 on Tuesday, 1800 s,
  // and the tracked 6300 s equal the two days' 5400 + 900.
  Outcome summary = Run({"--round", "15"}, log);
  EXPECT_EQ(summary.status, kExitOk) << summary.err;
  EXPECT_EQ(summary.out, Csv({kUp15, "kind,name,seconds,percent_of_tracked", "answer,Mail,4500,71.4",
                              "answer,Code,1800,28.6", "tracked,,6300,100.0", "unanswered,,85800,", "not running,,0,"}));
}

// Text: the table within the width of the other views, names cut to fit;
// the rule in the header; decimal hours wherever a duration shows.
TEST_F(ReportTableTest, TextTableAndHeader) {
  // Both exact comparisons below share this header, which works because every run uses the same
  // log path. The rounding rule, when there is one, comes right after it and before the blank
  // line.
  const std::string head =
      "VEK report: everything\n"
      "log " + dir_.File("VEK.LOG") + ", times in UTC (UTC+00:00)\n"
      "an answer counts until the next record, at most 1:05 (interval 1:00 and grace 0:05)\n";
  Outcome table = Run({"-f", "text", "--per", "week", "--table", "--top", "2", "--by", "category"});
  ASSERT_EQ(table.status, kExitOk) << table.err;
  EXPECT_EQ(table.out, head +
                           "\n"
                           "Week of      Code   Proj  Other  Total\n"
                           "2026-12-21   0:20   0:04   0:03   0:27\n"
                           "Total        0:20   0:04   0:03   0:27\n");
  // Without --top every answer has a column, and one that doesn't occur on a day shows as 0.00
  // rather than blank. Monday is 0.50 + 3 × 0.25 = 1.25.
  Outcome billed = Run({"-f", "text", "--per", "day", "--table", "--round", "15", "--hours", "decimal"});
  ASSERT_EQ(billed.status, kExitOk) << billed.err;
  EXPECT_EQ(billed.out, head +
                            "each answer's time per day rounded up to a multiple of 15 minutes\n"
                            "\n"
                            "Day              Code   Mail  Proj: a  Proj: b  Total\n"
                            "Mon 2026-12-21   0.50   0.25     0.25     0.25   1.25\n"
                            "Tue 2026-12-22   0.25   0.00     0.00     0.00   0.25\n"
                            "Total            0.75   0.25     0.25     0.25   1.50\n");

  // Long names and many columns: no line wider than the other views' 80.
  std::string log;
  // Nine answers an hour apart, which stays under the limit of 1:05, so each is tracked in full
  // until the next. Each name has 29 characters, so nine whole columns could never fit in 80.
  for (int i = 0; i < 9; ++i) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "Mon Dec 21 %02d:00:00 2026", 9 + i);
    log += Answer(stamp, "A rather long answer number " + std::to_string(i));
  }
  Outcome wide = Run({"-f", "text", "--per", "week", "--table"}, log + Quit("Mon Dec 21 18:30:00 2026"));
  ASSERT_EQ(wide.status, kExitOk) << wide.err;
  // Measuring starts at the table because the header may be wider: it holds the scratch path, and
  // its line about the limit alone has 83 characters.
  std::size_t tableAt = wide.out.find("Week of");
  ASSERT_NE(tableAt, std::string::npos) << wide.out;
  for (std::size_t at = tableAt; at < wide.out.size();) {
    std::size_t end = wide.out.find('\n', at);
    std::string line = wide.out.substr(at, end - at);
    // size() counts bytes, but an ellipsis takes one place on screen, so two are taken off for
    // each 0xE2 lead byte: 82 bytes with one ellipsis are 80 wide. This holds because the names in
    // the log are plain ASCII.
    EXPECT_LE(line.size() - 2 * std::count(line.begin(), line.end(), '\xE2'), 80u) << line;  // an ellipsis: 3 bytes
    at = end + 1;
  }
  EXPECT_NE(wide.out.find("A rather\xE2\x80\xA6"), std::string::npos) << wide.out;
  // No --top was given, so the Other column has to come from fitting the width.
  EXPECT_NE(wide.out.find("Other"), std::string::npos) << wide.out;
}

TEST_F(ReportTableTest, JsonRowsCarryEveryGroupAndTheTable) {
  Outcome o = Run({"-f", "json", "--per", "day"});
  ASSERT_EQ(o.status, kExitOk) << o.err;
  // With exceptions turned off, malformed output gives a discarded value, and the next check can
  // print the text that failed to parse.
  nlohmann::json doc = nlohmann::json::parse(o.out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << o.out;
  // This refers into doc, so it must not be used once doc is assigned again below; the later
  // checks go through doc afresh. The size is asserted first because the indexing that follows
  // doesn't check its range.
  const nlohmann::json& rows = doc["periods"]["rows"];
  ASSERT_EQ(rows.size(), 2u);
  // Whole objects are compared, so an extra member fails too. That also shows there is no "hours"
  // member unless decimal hours are asked for.
  EXPECT_EQ(rows[0]["answers"], nlohmann::json::parse(R"([{"name":"Code","seconds":1140},{"name":"Mail","seconds":180},
      {"name":"Proj: a","seconds":120},{"name":"Proj: b","seconds":120}])"));
  EXPECT_EQ(rows[1]["answers"], nlohmann::json::parse(R"([{"name":"Code","seconds":60}])"));
  EXPECT_EQ(rows[0]["most_time_on"]["name"], "Code");  // the old member stays
  EXPECT_FALSE(doc.contains("table"));
  EXPECT_FALSE(doc.contains("rounding"));

  o = Run({"-f", "json", "--per", "week", "--by", "category", "--table", "--top", "1", "--round", "15", "--hours",
           "decimal"});
  ASSERT_EQ(o.status, kExitOk) << o.err;
  doc = nlohmann::json::parse(o.out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << o.out;
  // Grouping by category changes the member's name from "answers" to "categories". All groups are
  // listed here even though --top 1 leaves the table a single column. The hours are quarters,
  // which a double holds exactly, so comparing them for equality is sound.
  EXPECT_EQ(doc["periods"]["rows"][0]["categories"],
            nlohmann::json::parse(R"([{"name":"Code","seconds":2700,"hours":0.75},{"name":"Proj","seconds":1800,"hours":0.5},
                {"name":"Mail","seconds":900,"hours":0.25}])"));
  EXPECT_EQ(doc["rounding"]["step_seconds"], 900);
  EXPECT_EQ(doc["rounding"]["mode"], "up");
  EXPECT_EQ(doc["rounding"]["each"], "answer per day");
  EXPECT_EQ(doc["hours"], "decimal");
  EXPECT_EQ(doc["totals"]["tracked_seconds"], 5400);
  EXPECT_EQ(doc["totals"]["tracked_hours"], 1.5);
  EXPECT_EQ(doc["table"]["columns"], nlohmann::json::parse(R"(["Code"])"));
  EXPECT_EQ(doc["table"]["has_other"], true);
  // The arrays run parallel to "columns", so one column means one element. The other 2700 s are
  // Proj's 1800 and Mail's 900.
  EXPECT_EQ(doc["table"]["rows"][0], nlohmann::json::parse(R"({"first_day":"2026-12-21","seconds":[2700],"hours":[0.75],
      "other_seconds":2700,"other_hours":0.75,"total_seconds":5400,"total_hours":1.5})"));
  EXPECT_EQ(doc["table"]["totals"]["total_seconds"], 5400);
}

// Only fragments are matched, leaving the rest of the page free to change. The data attributes
// hold plain seconds while the cell shows the formatted time: 1080 s is 0:18.
TEST_F(ReportTableTest, HtmlShowsTheTableAndTheRule) {
  Outcome o = Run({"-f", "html", "--per", "week", "--table", "--top", "1", "--round", "6", "--round-mode", "nearest"});
  ASSERT_EQ(o.status, kExitOk) << o.err;
  for (const char* piece :
       {"<p class=\"meta\" id=\"rounding\" data-step=\"360\" data-mode=\"nearest\">each answer&#39;s time per day "
        "rounded to the nearest multiple of 6 minutes",
        "<section id=\"table\">", "<table class=\"by-group\">",
        "<td class=\"num cell\" data-group=\"0\" data-seconds=\"1080\">0:18</td>",
        "<td class=\"num other\" data-seconds=\"360\">0:06</td><td class=\"num total\" data-seconds=\"1440\">0:24</td>"}) {
    EXPECT_NE(o.out.find(piece), std::string::npos) << piece << "\n" << o.out;
  }
  // These words must be absent from the whole page, so a style rule or script that mentioned them
  // would fail this too.
  Outcome plain = Run({"-f", "html", "--per", "week"});
  EXPECT_EQ(plain.out.find("by-group"), std::string::npos);
  EXPECT_EQ(plain.out.find("rounding"), std::string::npos);
  Outcome hours = Run({"-f", "html", "--hours", "decimal"});
  EXPECT_NE(hours.out.find("<td class=\"num time\">0.33</td>"), std::string::npos) << hours.out;  // Code, 20 min
}

// The message is only a part of the error text, the option it must name, so the wording around it
// may change.
struct UsageCase {
  std::vector<std::string> args;
  const char* message;
};

// A combination that lacks something must name the missing option, as --table alone names --per,
// while a bad value names its own option. Nothing may reach standard output, so a redirected
// report stays empty on a usage error.
TEST_F(ReportTableTest, OptionsThatDoNotGoTogetherAreRefused) {
  const UsageCase cases[] = {
      {{"--table"}, "--per"},                            // a table of periods needs its periods
      {{"--per", "day", "--top", "3"}, "--table"},       // columns of no table
      {{"--timeline", "--round", "15"}, "--timeline"},   // a stretch has no day's total to round
      {{"--round-mode", "nearest"}, "--round"},
      {{"--round", "0"}, "--round"},
      {{"--per", "day", "--table", "--top", "0"}, "--top"},
      {{"--hours", "minutes"}, "--hours"},
  };
  for (const UsageCase& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    Outcome o = Run(c.args);
    EXPECT_EQ(o.status, kExitUsage) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
  }
}

}  // namespace
