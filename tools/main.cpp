// vek-report: reads VEK's activity log and shows where the time went.
#include <cstdio>

#include "report.h"

int main(int argc, char** argv) {
  ReportOptions options;
  int status = ParseCommandLine(argc, argv, &options, stdout, stderr);
  if (status >= 0) return status;
  return RunReport(options, stderr);
}
