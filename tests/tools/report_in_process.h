// vek-report run inside the test's process, as its command line would run
// it: the arguments a test gives first, then whatever of the defaults they
// leave (a CSV summary of everything, UTC, a fixed now, written to a file),
// on a terminal wide enough that a long log path leaves the header whole.
#pragma once
#include <string>
#include <vector>

#include "test_support.h"

namespace report_test {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// `head`: the program's name and the logs named; `dir` holds the output.
Outcome Run(std::vector<std::string> head, const std::vector<std::string>& args, const test_support::ScratchDir& dir);

}  // namespace report_test
