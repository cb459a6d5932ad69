// vek-report run inside the test's process, as its command line would run
// it: the arguments a test gives first, then whatever of the defaults they
// leave (a CSV summary of everything, UTC, a fixed now, written to a file,
// no byte-order mark), on a terminal wide enough that a long log path leaves
// the header whole.
#pragma once
#include <string>
#include <vector>

#include "test_support.h"

namespace report_test {

// Log records as VEK writes them.
inline std::string Answer(const std::string& stamp, const std::string& text) { return stamp + "\t" + text + "\r\n"; }
inline std::string Marker(const std::string& stamp, const char* text) { return stamp + "\t" + text + "\r\n\r\n"; }
inline std::string Quit(const std::string& stamp) { return Marker(stamp, "-quit-"); }
inline std::string Away(const std::string& stamp) { return Marker(stamp, "-away-"); }
inline std::string Back(const std::string& stamp) { return Marker(stamp, "-back-"); }
inline std::string Paused(const std::string& stamp) { return Marker(stamp, "-paused-"); }

// CSV rows, each ended as the CSV writer ends them.
inline std::string Csv(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\r\n";
  return text;
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// `head`: the program's name and the logs named; `dir` holds the output.
Outcome Run(std::vector<std::string> head, const std::vector<std::string>& args, const test_support::ScratchDir& dir);

}  // namespace report_test
