#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace {

struct Case {
  std::vector<std::string> arguments;
  std::string line;
};

// What vek-report gets from the summary: paths with blanks, a path ending
// in a backslash, quotes and the backslashes before them, an empty value.
const Case kCases[] = {
    {{"C:\\vek\\vek-report.exe", "-r", "today"}, "C:\\vek\\vek-report.exe -r today"},
    {{"C:\\Program Files\\VEK\\vek-report.exe", "C:\\My Diary\\VEK.LOG"},
     "\"C:\\Program Files\\VEK\\vek-report.exe\" \"C:\\My Diary\\VEK.LOG\""},
    {{"a", ""}, "a \"\""},
    {{"C:\\dir with blank\\"}, "\"C:\\dir with blank\\\\\""},
    {{"C:\\dir\\"}, "C:\\dir\\"},
    {{"say \"hi\""}, "\"say \\\"hi\\\"\""},
    {{"a\\\"b c"}, "\"a\\\\\\\"b c\""},
    {{"tab\there"}, "\"tab\there\""},
    {{"a\\\\b c"}, "\"a\\\\b c\""},
};

TEST(CommandLine, QuotesWhatWouldSplitOrLoseItsQuotes) {
  for (const Case& c : kCases) {
    EXPECT_EQ(CommandLine::Join(c.arguments), c.line);
  }
}

#ifdef _WIN32
// The system's own splitting gives the arguments back unchanged.
TEST(CommandLine, TheSystemSplitsItBackIntoTheSameArguments) {
  for (const Case& c : kCases) {
    // A program name first, as the process gets its line.
    std::string line = "prog " + CommandLine::Join(c.arguments);
    std::wstring wide(line.begin(), line.end());
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(wide.c_str(), &count);
    ASSERT_NE(split, nullptr);
    ASSERT_EQ(count, static_cast<int>(c.arguments.size()) + 1) << line;
    for (size_t i = 0; i < c.arguments.size(); ++i) {
      std::wstring got(split[i + 1]);
      EXPECT_EQ(std::string(got.begin(), got.end()), c.arguments[i]) << line;
    }
    LocalFree(split);
  }
}
#endif

}  // namespace
