// One run of vek-report: the options as the command line gave them, and the
// pass that reads the log once and writes the report.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

// Exit statuses; --help lists them.
enum ExitStatus {
  kExitOk = 0,
  kExitUsage = 1,           // the command line is wrong
  kExitCannotRead = 2,      // the log is missing, unreadable or a folder
  kExitEmptyLog = 3,        // the log holds no record
  kExitNothingInRange = 4,  // no time of the log falls in the range
  kExitBadLines = 5,        // --strict, and the log has lines that are not records
  kExitCannotWrite = 6,     // the report could not be written
};

struct ReportOptions {
  std::string log;       // empty: found as VEK finds it; "-": standard input
  std::vector<std::string> moreLogs;  // more logs named, read with `log` as one diary
  std::string settings;  // empty: beside the log
  std::string range = "this-week";
  std::string from, to;  // YYYY-MM-DD, `to` included
  std::string weekStart = "monday";
  std::string per;  // "", "day", "week", "month"
  bool timeline = false;
  std::string by = "answer";  // or "category", "log"
  std::string format = "text";
  std::string output;          // empty: standard output
  std::string colour = "auto";  // "always", "never"
  long long intervalMinutes = -1;  // -1: from the settings file, else 60
  long long graceMinutes = 5;
  bool backward = false;
  std::string timeZone;
  std::string encoding = "auto";
  bool strict = false;
  bool allProblems = false;  // every problem line in full, not only the first five
  bool rawCsv = false;       // CSV cells as they are, formulas not neutralised
  int bom = -1;              // CSV byte-order mark: -1 the platform's default, 0 never, 1 always
  std::string now;  // "YYYY-MM-DD HH:MM:SS" local; empty: the clock's
  std::string match;        // only the answers (categories) holding this; empty: all
  bool matchRegex = false;  // `match` is a regular expression
  std::string targetDay, targetWeek;  // "H:MM"; empty: the settings file's, else none
  std::string dayStarts;    // "HH:MM"; empty: midnight
  bool table = false;  // with `per`: periods by answers or categories
  int top = 5;         // the table's columns
  std::string hours = "clock";  // or "decimal"
  long long roundMinutes = 0;   // 0: no rounding
  std::string roundMode = "up";  // or "nearest"
};

// Parses the command line; returns -1 to go on with `options`, else the exit
// status (help and version give 0, after printing to `out`).
int ParseCommandLine(int argc, char** argv, ReportOptions* options, std::FILE* out, std::FILE* err);

// Reads the log and writes the report; messages go to `err`.
int RunReport(const ReportOptions& options, std::FILE* err);
