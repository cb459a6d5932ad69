// The command line, through CLI11: every option with its help text, and the
// examples and exit statuses at the end of --help.
#include <CLI/CLI.hpp>

#include "report.h"

namespace {

// A raw string, so its line breaks and columns are part of the text. It repeats defaults and
// option names set further down, which have to be changed in both places.
const char* const kFooter = R"(Ranges: today, yesterday, this-week, last-week, this-month, last-month,
this-year, last-year, all. Weeks start on Monday unless --week-start says
otherwise; --from and --to take dates (YYYY-MM-DD, both included) instead
of a range.

Text fits the terminal's width (COLUMNS, when set, overrides it), else 80
columns. CSV puts an apostrophe before a cell starting with =, +, -, @, TAB
or CR, so a spreadsheet shows it as text (--raw-csv: as it is); shares are
percent of the tracked time (percent_of_tracked).

Where the log is looked for when none is named:
  Windows  the diary program's settings beside this program (VEK.INI, or
           DIARY.INI of a VEK.EXE renamed DIARY.EXE), its LogFile; else
           VEK.LOG (DIARY.LOG) beside it
  Linux    $XDG_CONFIG_HOME/vek/vek.ini (~/.config), its LogFile; else
           $XDG_DATA_HOME/vek/vek.log (~/.local/share)
and with it the logs that settings file names in OtherLog1 to OtherLog9.
The interval is --interval, else "Minutes" of the settings file beside the
(first) log (VEK.INI; 0 or less: a minute), else 60.

Examples:
  vek-report                                this week's summary
  vek-report VEK.LOG -r last-month --by category
  vek-report office.log laptop.log          one diary from two machines
  vek-report -r today --timeline            each stretch of today
  vek-report --from 2026-12-01 --to 2026-12-24 --per day
  vek-report -r all --per month --format csv -o months.csv
  vek-report --format html -o week.html     a page to open in a browser
  vek-report -r last-month --per week --table --by category
  vek-report -r last-month --per day --round 15 --hours decimal   for a bill
  ssh host cat vek.log | vek-report - --tz Europe/Berlin

Exit status:
  0  the report was written
  1  the command line is wrong (unknown option, bad date, unknown zone)
  2  the log cannot be read (missing, no permission, a folder)
  3  the log holds no record
  4  nothing in the log falls in the range
  5  --strict, and the log has lines that are not records, go back in
     time, carry a wrong weekday or a carriage return in the answer, or
     lie more than an hour after now (the report is still written)
  6  the report could not be written)";

// --match, the targets and --day-starts (report_views.h).
void AddViewOptions(CLI::App& app, ReportOptions* o) {
  // Options here are bound to fields of *o, which the parse writes later; o must live until then.
  // An option not given leaves its field as the caller set it.
  app.add_option("--match", o->match, "only the answers (or categories, with --by) holding TEXT, case ignored")
      ->type_name("TEXT");
  app.add_flag("--regex", o->matchRegex, "take --match's TEXT as a regular expression");
  app.add_option("--target-day", o->targetDay, "a time to aim for on each working day, e.g. 8:00 (default: TargetDay of the settings file)")
      ->type_name("H:MM");
  // The targets are taken as plain text: no check is attached, so a malformed time still passes
  // the parse.
  app.add_option("--target-week", o->targetWeek, "a time to aim for per week, e.g. 40:00 (default: TargetWeek of the settings file)")
      ->type_name("H:MM");
  app.add_option("--day-starts", o->dayStarts, "the local hour a day starts at, e.g. 04:00 for night work (default 00:00)")
      ->type_name("HH:MM");
}

// The table of periods by answers, and durations for a bill.
void AddInvoiceOptions(CLI::App& app, ReportOptions* o, CLI::Option* per) {
  // needs(per) makes --table without --per a parse error, so it ends with status 1. The pointer is
  // kept because --top depends on it in turn.
  CLI::Option* table =
      app.add_flag("--table", o->table, "with --per: a row per period, a column per answer or category, totals on both edges")
          ->needs(per);
  // Through the table this needs --per as well: --top 3 alone is refused, --per week --table --top
  // 3 is accepted. 0 columns is out of range.
  app.add_option("--top", o->top, "the table's columns: the N answers or categories with the most time (default 5), the rest as other")
      ->type_name("N")
      ->check(CLI::Range(1, 1000))
      ->needs(table);
  // Tied to no other option, so decimal hours can be asked for without --table or --round.
  app.add_option("--hours", o->hours, "durations as clock (7:15, the default) or decimal (7.25) hours")
      ->type_name("HOW")
      ->check(CLI::IsMember({"clock", "decimal"}));
  // From one minute to a whole day (1440). Both bounds are written as long long because CLI::Range
  // takes one type for the two.
  CLI::Option* round =
      app.add_option("--round", o->roundMinutes, "round each answer's time per day to a multiple of MINUTES (6, 15, ...)")
          ->type_name("MINUTES")
          ->check(CLI::Range(1LL, 24LL * 60));
  // A stretch of the timeline has no day's total to round.
  round->excludes(app.get_option("--timeline"));
  // A mode without --round would have no effect, so needs(round) turns it into an error that the
  // user sees.
  app.add_option("--round-mode", o->roundMode, "with --round: up (the default) or nearest")
      ->type_name("HOW")
      ->check(CLI::IsMember({"up", "nearest"}))
      ->needs(round);
}

}  // namespace

// Returns -1 when the options are read and the caller should go on; 0 (help or version printed)
// and 1 (wrong command line) are exit statuses to end with. After a 1, *o may already be partly
// filled.
int ParseCommandLine(int argc, char** argv, ReportOptions* o, std::FILE* out, std::FILE* err) {
  CLI::App app{"vek-report: where the time went, from VEK's activity log.", "vek-report"};
  app.footer(kFooter);
  // The two literals are joined by the compiler, so VEK_VERSION has to be a string literal, not a
  // number or a variable.
  app.set_version_flag("--version", "vek-report " VEK_VERSION);
  app.get_formatter()->column_width(34);

  // Collects the names without a dash. The parse writes into it by reference, so it is declared
  // outside the try block and split into o->log and o->moreLogs at the end.
  std::vector<std::string> logs;
  app.add_option("log", logs,
                 "the activity log; - reads standard input (default: found as VEK finds it); several: one log per "
                 "machine, read as one diary");
  app.add_option("--settings", o->settings, "the settings file to take the interval from")->type_name("FILE");

  // The pointer is kept for the check after the parse, which must know whether -r was typed and
  // not just what o->range holds.
  CLI::Option* range = app.add_option("-r,--range", o->range, "the range to report (default this-week)")
      ->type_name("NAME")
      ->check(CLI::IsMember({"today", "yesterday", "this-week", "last-week", "this-month", "last-month", "this-year",
                             "last-year", "all"}));
  // Dates are stored as typed; whether they exist or are in order is not looked at here.
  app.add_option("--from", o->from, "first day of the range (instead of -r)")->type_name("DATE");
  app.add_option("--to", o->to, "last day of the range (instead of -r)")->type_name("DATE");
  app.add_option("--week-start", o->weekStart, "first day of a week: monday ... sunday, or mon ... sun, any case (default monday)")
      ->type_name("DAY");

  // Kept because --timeline excludes it and --table needs it.
  CLI::Option* per = app.add_option("--per", o->per, "one row per day, week or month")
                         ->type_name("PERIOD")
                         ->check(CLI::IsMember({"day", "week", "month"}));
  app.add_flag("--timeline", o->timeline, "each stretch with start, end, duration and answer")->excludes(per);
  // Has to come after --timeline is added: it looks that option up by name, and CLI11 throws for a
  // name it does not know, outside the try block below.
  AddInvoiceOptions(app, o, per);
  app.add_option("--by", o->by,
                 "group the summary by answer, by category (the text before ': ') or by the log an answer came from")
      ->type_name("HOW")
      ->check(CLI::IsMember({"answer", "category", "log"}));

  app.add_option("-f,--format", o->format, "text, csv, json or html (default text)")
      ->type_name("FORMAT")
      ->check(CLI::IsMember({"text", "csv", "json", "html"}));
  app.add_option("-o,--output", o->output, "write the report to FILE (default: standard output)")->type_name("FILE");
  app.add_flag("--raw-csv", o->rawCsv, "CSV cells as the log has them: no apostrophe before =, +, -, @ (formulas to a spreadsheet)");
  // Callbacks instead of a bound flag give o->bom three states: 1 for --bom, 0 for --no-bom, and
  // the caller's initial value when neither is given, which leaves room for a default by platform.
  CLI::Option* bom = app.add_flag_function("--bom", [o](std::int64_t) { o->bom = 1; },
                                           "CSV: a UTF-8 byte-order mark first, for Excel (default on Windows)");
  // Giving both is an error, so the result never depends on which of them came last.
  app.add_flag_function("--no-bom", [o](std::int64_t) { o->bom = 0; }, "CSV: no byte-order mark (default on Linux)")
      ->excludes(bom);
  app.add_option("--color,--colour", o->colour, "auto (a terminal, and NO_COLOR unset), always or never")
      ->type_name("WHEN")
      ->check(CLI::IsMember({"auto", "always", "never"}));

  // At least one minute and at most ten years of 366 days, 5,270,400 minutes. Zero is refused
  // here, while --grace accepts it.
  app.add_option("--interval", o->intervalMinutes, "minutes between prompts (default: the settings file, else 60)")
      ->type_name("MINUTES")
      ->check(CLI::Range(1LL, 10LL * 366 * 24 * 60));
  app.add_option("--grace", o->graceMinutes, "minutes an answer may come late before time counts as unanswered (default 5)")
      ->type_name("MINUTES")
      ->check(CLI::Range(0LL, 24LL * 60));
  app.add_flag("--backward", o->backward, "an answer covers the time before it, not after");
  app.add_option("--tz", o->timeZone, "time zone of the stamps: a zone name (Linux) or a rule such as CET-1CEST,M3.5.0,M10.5.0/3 (default: the machine's)")
      ->type_name("ZONE");
  app.add_option("--encoding", o->encoding, "auto (UTF-8 where valid, else cp1252), utf-8 or cp1252")
      ->type_name("NAME")
      ->check(CLI::IsMember({"auto", "utf-8", "cp1252"}));
  app.add_flag("--strict", o->strict, "exit with status 5 when the log has problem lines");
  app.add_flag("--all-problems", o->allProblems, "list every problem line, not only the first five");
  AddViewOptions(app, o);
  // Stored as text like the dates; its form is not checked during the parse.
  app.add_option("--now", o->now, "take this local time as now (YYYY-MM-DD HH:MM:SS), for reports that must not change")
      ->type_name("TIME");

  // CLI11 reports help and version by exceptions derived from ParseError, so their handlers must
  // stand before the general one; after it they would never run and --help would end with status
  // 1.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), out);
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::fprintf(out, "vek-report %s\n", VEK_VERSION);
    return 0;
  } catch (const CLI::ParseError& e) {
    // Errors go to err, so out stays empty and a redirected report never holds a message.
    std::fprintf(err, "vek-report: %s\nRun 'vek-report --help' for the options.\n", e.what());
    return 1;
  }
  // count() tells a typed -r from a default left in o->range. So -r today --from 2026-12-01 ends
  // with 1, while --from or --to alone passes.
  if (range->count() > 0 && (!o->from.empty() || !o->to.empty())) {
    // Which one was meant is not ours to guess.
    std::fprintf(err, "vek-report: -r/--range and --from/--to both name the range; give one of them\n"
                      "Run 'vek-report --help' for the options.\n");
    return 1;
  }
  // a.log b.log c.log gives a.log in o->log and the other two, in order, in o->moreLogs. With no
  // name both fields stay as they were.
  if (!logs.empty()) {
    o->log = logs[0];
    o->moreLogs.assign(logs.begin() + 1, logs.end());
  }
  return -1;
}
