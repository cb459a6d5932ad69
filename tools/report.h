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
  std::string now;  // "YYYY-MM-DD HH:MM:SS" local; empty: the clock's
};

// Parses the command line; returns -1 to go on with `options`, else the exit
// status (help and version give 0, after printing to `out`).
int ParseCommandLine(int argc, char** argv, ReportOptions* options, std::FILE* out, std::FILE* err);

// Reads the log and writes the report; messages go to `err`.
int RunReport(const ReportOptions& options, std::FILE* err);
