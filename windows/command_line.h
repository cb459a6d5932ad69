// One command line from separate arguments, quoted so that the C runtime's
// start-up (CommandLineToArgvW's rules) splits it back into the same
// arguments: a path with blanks stays one argument, and quotes and the
// backslashes before them survive.
#pragma once
#include <string>
#include <vector>

namespace CommandLine {

inline void AppendArgument(std::string& line, const std::string& argument) {
  if (!line.empty()) line += ' ';
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
    line += argument;
    return;
  }
  line += '"';
  std::string::size_type backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a quote: there each is doubled, and
    // the quote itself gets one more.
    line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  // Before the closing quote, which must stay a quote.
  line.append(backslashes * 2, '\\');
  line += '"';
}

inline std::string Join(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) AppendArgument(line, argument);
  return line;
}

}  // namespace CommandLine
