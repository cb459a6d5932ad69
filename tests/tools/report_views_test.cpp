// vek-report's views end to end inside one process: --match, the targets
// and --day-starts, each in the views and formats that show it. (The
// report without them is the one report_run_test.cpp holds to its bytes.)
#include <gtest/gtest.h>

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


using report_test::Outcome;

// GoogleTest builds a new fixture, and so a new scratch folder object, for each TEST_F, but the
// cases looped over inside one test share it. Whatever one case writes is still there for the next
// unless Run replaces or removes it. The members are public because Check is a free function and
// calls Run from outside the class.
class ReportViewsTest : public testing::Test {
 public:
  // As report_run_test.cpp: `args` first, then the defaults they leave:
  // a CSV summary of everything, UTC, a fixed now; VEK.INI beside the log
  // holds `settings` when not empty.
  Outcome Run(const std::string& log, const std::vector<std::string>& args, const std::string& settings = "") {
    // The log is written anew for each run, so a case depends on its own text and not on the case
    // before it. It has to be in place before the report starts.
    test_support::WriteBytes(dir_.File("VEK.LOG"), log);
    // The folder outlives a single run, so the settings file of the previous case has to go first.
    // Without this a case with empty settings would pick up the last case's targets. On a first
    // run there is no such file; remove then fails and the result is ignored on purpose.
    std::remove(dir_.File("VEK.INI").c_str());
    if (!settings.empty()) test_support::WriteBytes(dir_.File("VEK.INI"), settings);
    // The command begins with the program's name and the log's path; the case's own options are
    // handed over separately, so that the defaults can be added after them.
    return report_test::Run({"vek-report", dir_.File("VEK.LOG")}, args, dir_);
  }

  // The text report prints the log's path in its header, so the expected text has to be put
  // together with this path at run time.
  std::string Log() const { return dir_.File("VEK.LOG"); }
  test_support::ScratchDir dir_;
};

// Rows without a name or a share keep the empty fields: "unanswered,,0," has no name and no
// percentage. Such a row needs its last comma to have four fields like the others.
const std::string kSummaryHead = "kind,name,seconds,percent_of_tracked";
// Holds just the columns that come first in each per-day table here. The tests append the rest in
// the order the report writes them: time not matching or the three target columns, then the two
// most-time columns.
const std::string kPerDayHead = "day,start,end,tracked_seconds,unanswered_seconds,not_running_seconds";

// Monday 21 December 2026: mail, a project's tasks, a break with a letter
// beyond ASCII (in Windows-1252 once, in UTF-8 once).
const std::string kDay = Answer("Mon Dec 21 09:00:00 2026", "Mail") + Answer("Mon Dec 21 09:30:00 2026", "proj: Code") +
                         Answer("Mon Dec 21 10:30:00 2026", "proj: mail triage") +
                         Answer("Mon Dec 21 11:00:00 2026", "Caf\xE9") + Answer("Mon Dec 21 11:10:00 2026", "CAF\xC3\x89") +
                         Answer("Mon Dec 21 11:20:00 2026", "mail") + Quit("Mon Dec 21 11:40:00 2026");

// One run and its complete expected output. The rows below fill it by position, so a new field
// belongs at the end with a default, or each row has to change.
struct ViewCase {
  const char* name;
  std::string log;
  std::vector<std::string> args;
  std::string settings;  // VEK.INI, when not empty
  // Compared with the whole of the output, not searched for in it, so an extra row, column or
  // changed order fails the case.
  std::string csv;
  // The default lets a row leave the field out, and then the run must write nothing at all to the
  // error stream.
  std::string err = "";  // after "vek-report: " and the settings file's name, when not empty
};

// Declared ahead because the tests above the definition call it, and the definition stands at the
// end.
void Check(ReportViewsTest& test, const ViewCase& c, const std::string& settingsPath);

// --match keeps the answers (or categories) holding the text, case
// ignored; the others' time is "not matching", so the rows still add up to
// the range; tracked and the shares are the kept answers'.
TEST_F(ReportViewsTest, MatchKeepsTheAnswersHoldingTheText) {
  // Each answer lasts until the next record, which makes kDay 1800 s Mail, 3600 proj: Code, 1800
  // proj: mail triage, 600 and 600 for the two spellings of the café, and 1200 mail, 9600 in all.
  // Mail and mail are one row of 3000. With MAIL the triage is kept too: 3000 + 1800 = 4800
  // tracked, 3000 / 4800 = 62.5%, and 9600 - 4800 = 4800 not matching. The café's two encodings
  // also join, as 1200 under the first spelling, leaving 8400.
  const ViewCase cases[] = {
      {"plain text, case ignored, anywhere in the answer",
       kDay,
       {"--match", "MAIL"},
       "",
       Csv({kSummaryHead, "answer,Mail,3000,62.5", "answer,proj: mail triage,1800,37.5", "tracked,,4800,100.0",
            "unanswered,,0,", "not running,,0,", "not matching,,4800,"})},
      {"a letter beyond ASCII, either case, Windows-1252 and UTF-8 alike",
       kDay,
       {"--match", "caf\xC3\xA9"},
       "",
       Csv({kSummaryHead, "answer,Caf\xC3\xA9,1200,100.0", "tracked,,1200,100.0", "unanswered,,0,", "not running,,0,",
            "not matching,,8400,"})},
      {"the text in Windows-1252, as a Windows console gives it",
       kDay,
       {"--match", "CAF\xC9"},
       "",
       Csv({kSummaryHead, "answer,Caf\xC3\xA9,1200,100.0", "tracked,,1200,100.0", "unanswered,,0,", "not running,,0,",
            "not matching,,8400,"})},
      {"by category: the category must hold it, not the task",
       kDay,
       {"--match", "mail", "--by", "category"},
       "",
       Csv({kSummaryHead, "category,Mail,3000,100.0", "tracked,,3000,100.0", "unanswered,,0,", "not running,,0,",
            "not matching,,6600,"})},
      {"a regular expression, case ignored",
       kDay,
       {"--match", "^(m|proj: c)", "--regex"},
       "",
       Csv({kSummaryHead, "answer,proj: Code,3600,54.5", "answer,Mail,3000,45.5", "tracked,,6600,100.0",
            "unanswered,,0,", "not running,,0,", "not matching,,3000,"})},
      {"a regular expression with a letter beyond ASCII in the other case",
       kDay,
       {"--match", "f\xC3\x89$", "--regex"},
       "",
       Csv({kSummaryHead, "answer,Caf\xC3\xA9,1200,100.0", "tracked,,1200,100.0", "unanswered,,0,", "not running,,0,",
            "not matching,,8400,"})},
      {"nothing matches: a report all the same, nothing tracked",
       kDay,
       {"--match", "holiday"},
       "",
       Csv({kSummaryHead, "tracked,,0,0.0", "unanswered,,0,", "not running,,0,", "not matching,,9600,"})},
      {"per day: the column of the time not matching, the most time among the kept",
       kDay + Answer("Tue Dec 22 09:00:00 2026", "Code") + Quit("Tue Dec 22 10:00:00 2026"),
       {"--match", "mail", "--per", "day"},
       "",
       Csv({kPerDayHead + ",not_matching_seconds,most_time_on,most_time_seconds",
            "2026-12-21,2026-12-21T00:00:00+00:00,2026-12-22T00:00:00+00:00,4800,0,44400,4800,Mail,3000",
            "2026-12-22,2026-12-22T00:00:00+00:00,2026-12-23T00:00:00+00:00,0,0,32400,3600,,0"})},
      {"the timeline: answers left out are one stretch of not matching time",
       kDay,
       {"--match", "proj", "--timeline"},
       "",
       Csv({"start,end,seconds,kind,answer", "2026-12-21T09:00:00+00:00,2026-12-21T09:30:00+00:00,1800,not matching,",
            "2026-12-21T09:30:00+00:00,2026-12-21T10:30:00+00:00,3600,answer,proj: Code",
            "2026-12-21T10:30:00+00:00,2026-12-21T11:00:00+00:00,1800,answer,proj: mail triage",
            "2026-12-21T11:00:00+00:00,2026-12-21T11:40:00+00:00,2400,not matching,"})},
  };
  // By category the triage counts under proj, so just Mail's 3000 stays and 6600 does not match.
  // In the per-day case Monday's 44400 s not running go from the quit at 11:40 to midnight;
  // Tuesday keeps its row although none of its time matches, with an empty name and 0 as its most
  // time. The last timeline row joins three answers, 600 + 600 + 1200 = 2400. No case here expects
  // a warning, so the settings path can be empty.
  for (const ViewCase& c : cases) Check(*this, c, "");

  // The header shows the text as UTF-8, also when it came in Windows-1252.
  Outcome json = Run(kDay, {"--match", "CAF\xC9", "-f", "json"});
  // The last argument turns exceptions off: text that is not JSON gives a discarded value, which
  // the next assertion reports together with the output instead of ending the test with a throw.
  nlohmann::json doc = nlohmann::json::parse(json.out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << json.out;
  // The single byte C9 went in and the two bytes C3 89 come out. The letter stays a capital, so
  // ignoring case affects the comparison and not the text shown.
  EXPECT_EQ(doc["match"]["text"], "CAF\xC3\x89");
}

// Monday 21 December 2026, 08:00 to 17:00, and Tuesday 09:00 to 12:00.
std::string WorkLog() {
  // The stamps have two-digit hours, so hours below ten get a leading zero: day "Mon Dec 21" and
  // hour 8 give "Mon Dec 21 08:00:00 2026".
  auto at = [](const char* day, int hour) {
    return std::string(day) + (hour < 10 ? " 0" : " ") + std::to_string(hour) + ":00:00 2026";
  };
  std::string log;
  // One answer an hour, because an answer counts for at most 1:05: a single one at 08:00 would be
  // tracked until 09:05 and the rest of the day would be unanswered. The nine answers from 08:00
  // to 16:00 give 9 hours, 32400 s.
  for (int hour = 8; hour < 17; ++hour) log += Answer(at("Mon Dec 21", hour), "Work");
  // Ends the 16:00 answer at 17:00 and starts the time not running, which lasts until Tuesday
  // 09:00: 16 hours, the 57600 s in the summaries.
  log += Quit("Mon Dec 21 17:00:00 2026");
  // Three more hours, 10800 s, which brings the log to 43200 s tracked.
  for (int hour = 9; hour < 12; ++hour) log += Answer(at("Tue Dec 22", hour), "Work");
  return log + Quit("Tue Dec 22 12:00:00 2026");
}

// Ends with a line break and stays inside the section, so a case can append further keys to it, as
// the one with both targets does.
const std::string kMonToFri = "[VEK]\r\nWorkDays=Mon-Fri\r\n";
const std::string kWeekHead = "week,start,end,tracked_seconds,unanswered_seconds,not_running_seconds";
// The columns that close the per-day, per-week and per-month tables, after any columns for the
// filter or the targets.
const std::string kTail = "most_time_on,most_time_seconds";

// Targets: a day's on each working day, a week's spread over its working
// days; done is the tracked time, left or over the difference.
TEST_F(ReportViewsTest, TargetsShowDoneLeftAndOver) {
  // The fixed now is a Wednesday, so the week runs from Monday 21 to Sunday 27 December. The
  // targets count its working days still to come as well: five with Mon-Fri, not the three begun
  // so far.
  const std::string week = "this-week", now = "2026-12-23 12:00:00";
  // The part of the output a target leaves unchanged. Cases with a target add its rows at the end;
  // cases whose target is refused or switched off expect exactly this.
  const std::string summary = Csv({kSummaryHead, "answer,Work,43200,100.0", "tracked,,43200,100.0", "unanswered,,0,",
                                   "not running,,57600,"});
  // With Mon-Fri, 8:00 a day is 5 x 28800 = 144000 s, and 144000 - 43200 = 100800 are left;
  // without WorkDays it is 7 x 28800 = 201600. A week's 40:00 gives 8:00 to each of five working
  // days, so a range of Tuesday and Wednesday gets 57600, though its row still shows the whole
  // week's start and end. The open range counts two days, Monday and Tuesday: 57600 - 43200 =
  // 14400 left. Left and over are never negative: one of them is 0.
  const ViewCase cases[] = {
      {"a day's target over the working days of the range",
       WorkLog(),
       {"-r", week, "--now", now, "--target-day", "8:00"},
       kMonToFri,
       summary + Csv({"target,day,144000,", "left,day,100800,", "over,day,0,"})},
      {"every day a working day without WorkDays",
       WorkLog(),
       {"-r", week, "--now", now, "--target-day", "8:00"},
       "",
       summary + Csv({"target,day,201600,", "left,day,158400,", "over,day,0,"})},
      {"both targets, the day's from the settings file, the week's from the option",
       WorkLog(),
       {"-r", week, "--now", now, "--target-week", "10"},
       kMonToFri + "TargetDay=2:00\r\nTargetWeek=99:00\r\n",
       summary + Csv({"target,day,36000,", "left,day,0,", "over,day,7200,", "target,week,36000,", "left,week,0,",
                      "over,week,7200,"})},
      {"per day: each day's target, over on Monday, left on Tuesday",
       WorkLog(),
       {"-r", week, "--now", now, "--target-day", "8:00", "--per", "day"},
       kMonToFri,
       Csv({kPerDayHead + ",target_seconds,left_seconds,over_seconds," + kTail,
            "2026-12-21,2026-12-21T00:00:00+00:00,2026-12-22T00:00:00+00:00,32400,0,25200,28800,0,3600,Work,32400",
            "2026-12-22,2026-12-22T00:00:00+00:00,2026-12-23T00:00:00+00:00,10800,0,32400,28800,18000,0,Work,10800"})},
      {"per day from a week's target: a fifth of it on each working day",
       WorkLog(),
       {"-r", week, "--now", now, "--target-week", "40:00", "--per", "day"},
       kMonToFri,
       Csv({kPerDayHead + ",target_seconds,left_seconds,over_seconds," + kTail,
            "2026-12-21,2026-12-21T00:00:00+00:00,2026-12-22T00:00:00+00:00,32400,0,25200,28800,0,3600,Work,32400",
            "2026-12-22,2026-12-22T00:00:00+00:00,2026-12-23T00:00:00+00:00,10800,0,32400,28800,18000,0,Work,10800"})},
      {"per week: the week's target; from a day's, its working days",
       WorkLog(),
       {"-r", week, "--now", now, "--target-day", "7:00", "--per", "week"},
       kMonToFri,
       Csv({kWeekHead + ",target_seconds,left_seconds,over_seconds," + kTail,
            "2026-12-21,2026-12-21T00:00:00+00:00,2026-12-28T00:00:00+00:00,43200,0,57600,126000,82800,0,Work,43200"})},
      {"a week cut by the range counts only its days in the range",
       WorkLog(),
       {"--from", "2026-12-22", "--to", "2026-12-23", "--target-week", "40:00", "--per", "week"},
       kMonToFri,
       Csv({kWeekHead + ",target_seconds,left_seconds,over_seconds," + kTail,
            "2026-12-21,2026-12-21T00:00:00+00:00,2026-12-28T00:00:00+00:00,10800,0,32400,57600,46800,0,Work,10800"})},
      {"an open range: the days from the first to the last with time",
       WorkLog(),
       {"--target-day", "8:00"},
       "",
       summary + Csv({"target,day,57600,", "left,day,14400,", "over,day,0,"})},
      {"a setting that cannot be read: no target, and a warning",
       WorkLog(),
       {"-r", week, "--now", now},
       "[VEK]\r\nTargetDay=eight\r\n",
       summary,
       ": TargetDay 'eight' is not a time of the form H:MM (0:00 to 24:00); no target used\n"},
      {"WorkDays that cannot be read: every day, and a warning",
       WorkLog(),
       {"-r", week, "--now", now, "--target-day", "1:00"},
       "[VEK]\r\nWorkDays=someday\r\n",
       summary + Csv({"target,day,25200,", "left,day,0,", "over,day,18000,"}),
       ": WorkDays 'someday' cannot be read; the targets count every day\n"},
      {"a setting's control characters are shown, never sent",
       WorkLog(),
       {"-r", week, "--now", now},
       "[VEK]\r\nTargetWeek=\x1B[2J8\r\n",
       summary,
       ": TargetWeek '^[[2J8' is not a time of the form H:MM (0:00 to 168:00); no target used\n"},
      {"an option of 0:00 sets no target, whatever the settings file says",
       WorkLog(),
       {"-r", week, "--now", now, "--target-day", "0:00"},
       "[VEK]\r\nTargetDay=8:00\r\n",
       summary},
  };
  // The warnings begin with the settings file's path, known only at run time, so it is passed here
  // and each case holds the text after it. A setting that cannot be read is not an error: the run
  // still ends well and prints its report. Unreadable WorkDays fall back to seven days, 7 x 3600 =
  // 25200 s, of which 43200 are done, so 18000 over.
  for (const ViewCase& c : cases) Check(*this, c, dir_.File("VEK.INI"));
}

// Options that have to be refused, and a piece of the message that must say why.
struct UsageCase {
  std::vector<std::string> args;
  // Needs to be just a part of the error output. Several rows stop after "is not a time" or "is
  // not an hour", as another row already holds the full wording with the range.
  std::string message;
};

// The limits are tried just past their ends: 168:01 for a week, 24:00 for the day's hour, whose
// last value is 23:59. For a day's target 24:00 would still be allowed, so 25:00 is used.
TEST_F(ReportViewsTest, BadOptionsAreUsageErrors) {
  const UsageCase cases[] = {
      {{"--target-day", "25:00"}, "--target-day '25:00' is not a time of the form H:MM (0:00 to 24:00)"},
      {{"--target-day", "8:60"}, "--target-day '8:60' is not a time"},
      {{"--target-day", "-1"}, "--target-day '-1' is not a time"},
      {{"--target-week", "8h"}, "--target-week '8h' is not a time of the form H:MM (0:00 to 168:00)"},
      {{"--target-week", "168:01"}, "--target-week '168:01' is not a time"},
      {{"--day-starts", "24:00"}, "--day-starts '24:00' is not an hour of the form HH:MM (00:00 to 23:59)"},
      {{"--day-starts", "4"}, "--day-starts '4' is not an hour"},
      {{"--day-starts", "4:5"}, "--day-starts '4:5' is not an hour"},
      {{"--match", "(", "--regex"}, "--match '(' is not a regular expression"},
      {{"--regex"}, "--regex needs --match"},
  };
  for (const UsageCase& c : cases) {
    // Names the failing case by its option and value. The size check is for the row with --regex
    // alone, which has no second element to read.
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    Outcome o = Run(kDay, c.args);
    EXPECT_EQ(o.status, kExitUsage);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    // A refused command must not leave half a report behind for a script to read.
    EXPECT_EQ(o.out, "");
  }
}

// A night shift from Monday 22:00 to Tuesday 03:00, then Tuesday's work.
const std::string kShift = Answer("Mon Dec 21 22:00:00 2026", "Night shift") +
                           Answer("Mon Dec 21 23:00:00 2026", "Night shift") +
                           Answer("Tue Dec 22 00:00:00 2026", "Night shift") +
                           Answer("Tue Dec 22 01:00:00 2026", "Night shift") +
                           Answer("Tue Dec 22 02:00:00 2026", "Night shift") + Quit("Tue Dec 22 03:00:00 2026");
// Built from kShift, so it has to stay below it: strings at namespace level are set up in the
// order they stand in the file. The shift is 5 hours, 18000 s, then 6 hours not running, then 1
// hour of work, 3600 s.
const std::string kNight = kShift + Answer("Tue Dec 22 09:00:00 2026", "Day work") + Quit("Tue Dec 22 10:00:00 2026");
// A POSIX time zone rule, so the cases don't need the machine's zone data. Clocks go from 02:00 to
// 03:00 on the last Sunday of March and from 03:00 back to 02:00 on the last Sunday of October: 29
// March and 25 October in 2026.
const std::string kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

// --day-starts: a day runs from that hour to the same hour of the next
// date, in the rows, the ranges and across the summer-time changes.
TEST_F(ReportViewsTest, DayStartsAtTheHourGiven) {
  // Midnight splits the shift into 7200 and 10800 s; from 04:00 all 18000 are Monday's, with the
  // hour from 03:00 to 04:00 as its 3600 not running. In spring the first day ends at 03:00+02:00,
  // the same moment as 02:00+01:00, so from noon it has 14 hours not running, 50400 s. The day
  // after runs 23.5 hours, 84600 s, to the usual 02:30.
  const ViewCase cases[] = {
      {"midnight: the night shift in two days",
       kNight,
       {"--per", "day"},
       "",
       Csv({kPerDayHead + "," + kTail,
            "2026-12-21,2026-12-21T00:00:00+00:00,2026-12-22T00:00:00+00:00,7200,0,0,Night shift,7200",
            "2026-12-22,2026-12-22T00:00:00+00:00,2026-12-23T00:00:00+00:00,14400,0,21600,Night shift,10800"})},
      {"04:00: the night shift all on the day it began",
       kNight,
       {"--per", "day", "--day-starts", "04:00"},
       "",
       Csv({kPerDayHead + "," + kTail,
            "2026-12-21,2026-12-21T04:00:00+00:00,2026-12-22T04:00:00+00:00,18000,0,3600,Night shift,18000",
            "2026-12-22,2026-12-22T04:00:00+00:00,2026-12-23T04:00:00+00:00,3600,0,18000,Day work,3600"})},
      {"today at 03:30 is the day begun the morning before",
       kShift,
       {"-r", "today", "--now", "2026-12-22 03:30:00", "--day-starts", "04:00"},
       "",
       Csv({kSummaryHead, "answer,Night shift,18000,100.0", "tracked,,18000,100.0", "unanswered,,0,",
            "not running,,0,"})},
      {"--from and --to take the days from their hour",
       kNight,
       {"--from", "2026-12-22", "--to", "2026-12-22", "--day-starts", "04:00"},
       "",
       Csv({kSummaryHead, "answer,Day work,3600,100.0", "tracked,,3600,100.0", "unanswered,,0,",
            "not running,,18000,"})},
      {"the timeline cut at the day's hour",
       kNight,
       {"--timeline", "--day-starts", "04:00", "--from", "2026-12-21", "--to", "2026-12-21"},
       "",
       Csv({"start,end,seconds,kind,answer",
            "2026-12-21T22:00:00+00:00,2026-12-22T03:00:00+00:00,18000,answer,Night shift",
            "2026-12-22T03:00:00+00:00,2026-12-22T04:00:00+00:00,3600,not running,"})},
      {"spring: 02:30 is skipped, the day starts at the change, 03:00",
       Quit("Sat Mar 28 12:00:00 2026") + Answer("Mon Mar 30 12:00:00 2026", "x"),
       {"--tz", kBerlin, "--per", "day", "--day-starts", "02:30", "--from", "2026-03-28", "--to", "2026-03-29"},
       "",
       Csv({kPerDayHead + "," + kTail,
            "2026-03-28,2026-03-28T02:30:00+01:00,2026-03-29T03:00:00+02:00,0,0,50400,,0",
            "2026-03-29,2026-03-29T03:00:00+02:00,2026-03-30T02:30:00+02:00,0,0,84600,,0"})},
      {"autumn: 02:30 comes twice, the day starts at the first; the second 02:10 is that day's",
       Quit("Sat Oct 24 12:00:00 2026") + Answer("Sun Oct 25 02:40:00 2026", "A") +
           Answer("Sun Oct 25 02:10:00 2026", "B") + Quit("Sun Oct 25 02:50:00 2026"),
       {"--tz", kBerlin, "--per", "day", "--day-starts", "02:30"},
       "",
       Csv({kPerDayHead + "," + kTail,
            "2026-10-24,2026-10-24T02:30:00+02:00,2026-10-25T02:30:00+02:00,0,0,52200,,0",
            "2026-10-25,2026-10-25T02:30:00+02:00,2026-10-26T02:30:00+01:00,4200,0,600,B,2400"})},
      {"per week and month, from their first day's hour",
       kNight,
       {"--per", "month", "--day-starts", "04:00"},
       "",
       Csv({"month,start,end,tracked_seconds,unanswered_seconds,not_running_seconds," + kTail,
            "2026-12-01,2026-12-01T04:00:00+00:00,2027-01-01T04:00:00+00:00,21600,0,21600,Night shift,18000"})},
  };
  // In autumn the log's 02:10 comes after its 02:40, so it is read as the second one, an hour
  // later than the clock suggests. A then lasts from 02:40+02:00 to 02:10+01:00, 1800 s, and B
  // 2400 s until 02:50+01:00, together 4200. The first 02:30 starts the day, so 600 s not running
  // come before A. A day start chosen by clock time alone would put B on Saturday.
  for (const ViewCase& c : cases) Check(*this, c, "");
}

// The text timeline heads each day at its hour: in the repeated autumn hour
// the second 02:10 still belongs to the day begun at the first 02:30. The
// page's chart marks its hours from the day's start.
TEST_F(ReportViewsTest, DayStartsInTheTextTimelineAndThePage) {
  // The stamps carry no offset; it is their order, 02:40 and then 02:10, that shows the clock went
  // back between them.
  const std::string log = Quit("Sat Oct 24 12:00:00 2026") + Answer("Sun Oct 25 02:40:00 2026", "A") +
                          Answer("Sun Oct 25 02:10:00 2026", "B") + Quit("Sun Oct 25 02:50:00 2026");
  // Colour is switched off because the whole text is compared, and colour codes would be part of
  // it.
  Outcome text = Run(log, {"--tz", kBerlin, "--timeline", "--day-starts", "02:30", "-f", "text", "--color", "never"});
  ASSERT_EQ(text.status, kExitOk) << text.err;
  // The stretch not running from Saturday noon is cut at the day's start into 14:30 and 0:10,
  // which add up to the 14:40 at the end. Sunday's rows show their offsets, without which the row
  // from 02:40 to 02:10 would seem to run backwards.
  EXPECT_EQ(text.out,
            "VEK report: everything\n"
            "log " + Log() + ", times in CET (UTC+01:00), CEST (UTC+02:00)\n"
            "an answer counts until the next record, at most 1:05 (interval 1:00 and grace 0:05)\n"
            "days start at 02:30\n"
            "\n"
            "Sat 2026-10-24\n"
            "  12:00:00  02:30:00   14:30:00  (not running)\n"
            "\n"
            "Sun 2026-10-25\n"
            "  02:30:00+02  02:40:00+02    0:10:00  (not running)\n"
            "  02:40:00+02  02:10:00+01    0:30:00  A\n"
            "  02:10:00+01  02:50:00+01    0:40:00  B\n"
            "\n"
            "Tracked                             1:10\n"
            "Unanswered                          0:00\n"
            "Not running                        14:40\n");
  // The page is checked for pieces instead of as a whole, so changes to its layout elsewhere do
  // not fail this test.
  Outcome html = Run(kNight, {"-f", "html", "--day-starts", "04:00"});
  ASSERT_EQ(html.status, kExitOk) << html.err;
  // The marks stand six hours apart from 4:00 round to 4:00 the next day, which matches the row's
  // length of 86400 s. Monday's 18000 s tracked and 3600 not running are the same as in the CSV
  // case.
  for (const char* piece : {"<span>4:00</span><span>10:00</span><span>16:00</span><span>22:00</span><span>4:00</span>",
                            "<p class=\"meta\" id=\"day-starts\">Days start at 04:00.</p>",
                            "<div class=\"row\" data-first-day=\"2026-12-21\" data-length=\"86400\"",
                            "<tr data-first-day=\"2026-12-21\" data-tracked=\"18000\" data-unanswered=\"0\" "
                            "data-not-running=\"3600\">"}) {
    EXPECT_NE(html.out.find(piece), std::string::npos) << piece;
  }
  Outcome json = Run(kNight, {"-f", "json", "--day-starts", "04:00", "--per", "day"});
  nlohmann::json doc = nlohmann::json::parse(json.out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << json.out;
  EXPECT_EQ(doc["day_starts"], "04:00");
  // The first row is Monday's. Its start has to carry the hour, not just the date, and its tracked
  // time has to take in the part of the shift after midnight.
  EXPECT_EQ(doc["periods"]["rows"][0]["start"], "2026-12-21T04:00:00+00:00");
  EXPECT_EQ(doc["periods"]["rows"][0]["tracked_seconds"], 18000);
}

// The filter and the targets in text, JSON and HTML: the header says what
// is filtered, the rows and columns of both are there.
TEST_F(ReportViewsTest, FilterAndTargetsInEveryFormat) {
  // Each format below gets the same filter and target, so the same numbers must come back each
  // time: 4800 s kept, 4800 not matching, a target of 1800 and 4800 - 1800 = 3000 over. The target
  // is measured against the kept answers and not against the day's 9600.
  const std::vector<std::string> args = {"--match", "mail", "--target-day", "0:30"};
  std::vector<std::string> textArgs = args;
  textArgs.insert(textArgs.end(), {"-f", "text", "--color", "never"});
  Outcome text = Run(kDay, textArgs);
  ASSERT_EQ(text.status, kExitOk) << text.err;
  // The bars are drawn in fractions of a character, with 30 characters for 100%: 62.5% is 18.75,
  // so 18 full blocks and a three-quarter one, and 37.5% is 11.25, so 11 and a quarter.
  EXPECT_EQ(text.out,
            "VEK report: everything\n"
            "log " + Log() + ", times in UTC (UTC+00:00)\n"
            "an answer counts until the next record, at most 1:05 (interval 1:00 and grace 0:05)\n"
            "only answers holding 'mail' (case ignored)\n"
            "\n"
            "Answer                 Time   Share\n"
            "Mail                   0:50   62.5%  \u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588"
            "\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u258a\n"
            "proj: mail triage      0:30   37.5%  \u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588"
            "\u2588\u258e\n"
            "-----------------------------------\n"
            "Tracked                1:20\n"
            "Unanswered             0:00\n"
            "Not running            0:00\n"
            "Not matching           1:20\n"
            "\n"
            "Target                 0:30  0:30 a working day\n"
            "Done                   1:20\n"
            "Over                   0:50\n");
  std::vector<std::string> perArgs = args;
  perArgs.insert(perArgs.end(), {"-f", "text", "--per", "day"});
  Outcome days = Run(kDay, perArgs);
  // The header, the day and the total are searched for as one string, so they must follow each
  // other directly and their columns must line up. The total has no entry under the most time.
  EXPECT_NE(days.out.find("Day               Tracked  Unanswered  Not running  Not matching    Target      Left      Over"
                          "  Most time on\n"
                          "Mon 2026-12-21       1:20        0:00         0:00          1:20      0:30      0:00      0:50"
                          "  Mail (0:50)\n"
                          "Total                1:20        0:00         0:00          1:20      0:30      0:00      0:50\n"),
            std::string::npos)
      << days.out;

  std::vector<std::string> jsonArgs = args;
  // With --per the document holds the periods next to the totals, answers and targets, so one run
  // is enough to check them all.
  jsonArgs.insert(jsonArgs.end(), {"-f", "json", "--per", "day"});
  Outcome json = Run(kDay, jsonArgs);
  nlohmann::json doc = nlohmann::json::parse(json.out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << json.out;
  EXPECT_EQ(doc["match"]["text"], "mail");
  EXPECT_EQ(doc["match"]["regular_expression"], false);
  EXPECT_EQ(doc["totals"]["tracked_seconds"], 4800);
  EXPECT_EQ(doc["totals"]["not_matching_seconds"], 4800);
  // Mail, which takes in the later mail, and proj: mail triage; the answers left out are not
  // listed, and their time shows up just in the totals.
  EXPECT_EQ(doc["answers"].size(), 2u);
  EXPECT_EQ(doc["targets"][0]["per"], "day");
  EXPECT_EQ(doc["targets"][0]["target_seconds"], 1800);
  EXPECT_EQ(doc["targets"][0]["over_seconds"], 3000);
  EXPECT_EQ(doc["periods"]["rows"][0]["not_matching_seconds"], 4800);
  // The range is a single day, so its row repeats the figures of the whole-range target above.
  EXPECT_EQ(doc["periods"]["rows"][0]["target_seconds"], 1800);
  EXPECT_EQ(doc["periods"]["rows"][0]["left_seconds"], 0);
  EXPECT_EQ(doc["periods"]["rows"][0]["over_seconds"], 3000);

  std::vector<std::string> htmlArgs = args;
  htmlArgs.insert(htmlArgs.end(), {"-f", "html"});
  Outcome html = Run(kDay, htmlArgs);
  // The quotes round the text have to arrive escaped as &#39;. The other pieces cover the chart's
  // stretch for the time left out, the target's own row and the columns of the days.
  for (const char* piece : {"<p class=\"meta\" id=\"filter\">Only answers holding &#39;mail&#39; (case ignored).</p>",
                            "<rect class=\"unmatched\" data-kind=\"not matching\"",
                            "data-kind=\"not matching\" data-seconds=\"4800\"", " data-not-matching=\"4800\"",
                            "<tr data-per=\"day\" data-target=\"1800\" data-done=\"4800\" data-left=\"0\" data-over=\"3000\">",
                            " data-target=\"1800\" data-left=\"0\" data-over=\"3000\"", "<th class=\"num\">Target</th>"}) {
    EXPECT_NE(html.out.find(piece), std::string::npos) << piece;
  }
}

// Runs one case and compares the exit status, the output and the warnings. These are expectations
// and not assertions, so one run shows all that differs and the loop goes on to the next case.
void Check(ReportViewsTest& test, const ViewCase& c, const std::string& settingsPath) {
  // Adds the case's name to each failure below, which would otherwise point to the same few lines
  // for all cases.
  SCOPED_TRACE(c.name);
  Outcome o = test.Run(c.log, c.args, c.settings);
  EXPECT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(o.out, c.csv);
  // A case without an expected warning demands an empty error stream, so a stray message fails it
  // even when the report itself is right.
  EXPECT_EQ(o.err, c.err.empty() ? "" : "vek-report: " + settingsPath + c.err);
}

}  // namespace
