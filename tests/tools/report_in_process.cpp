/*
 * Runs the report program's own parse and report functions inside the calling process. The
 * caller's arguments are completed from a table of defaults, and report and messages go to two
 * files in the caller's folder. Both are read back once writing is done, so an outcome holds the
 * whole of each.
 */
#include "report_in_process.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "report.h"

namespace report_test {

Outcome Run(std::vector<std::string> all, const std::vector<std::string>& args, const test_support::ScratchDir& dir) {
  std::map<std::string, std::string> defaults = {
      {"-r", "all"}, {"-f", "csv"}, {"--tz", "UTC0"}, {"--now", "2027-01-01 00:00:00"}, {"-o", dir.File("out")}};
  for (const std::string& a : args) {
    all.push_back(a);
    defaults.erase(a);
    if (a == "--from" || a == "--to") defaults.erase("-r");
  }
  for (const auto& [key, value] : defaults) all.insert(all.end(), {key, value});
  // The same bytes from both programs: vek-report.exe marks its CSV by default.
  if (std::find(args.begin(), args.end(), "--bom") == args.end() &&
      std::find(args.begin(), args.end(), "--no-bom") == args.end()) {
    all.push_back("--no-bom");
  }
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(&a[0]);
  std::string errPath = dir.File("err");
  std::FILE* err = std::fopen(errPath.c_str(), "wb");
  // A run that fails before writing must not hand back the previous run's report.
  std::remove(dir.File("out").c_str());
  ReportOptions options;
  test_support::SetEnvironment("COLUMNS", "200");
  int status = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &options, err, err);
  if (status < 0) status = RunReport(options, err);
  test_support::SetEnvironment("COLUMNS", "");
  std::fclose(err);
  return {status, test_support::ReadBytes(dir.File("out")), test_support::ReadBytes(errPath)};
}

}  // namespace report_test
