// Small helpers the fuzzers share: texts of the shapes the program writes.
#pragma once
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

namespace fuzz_text {

// The blanks the INI layer trims, Ctrl-Z among them.
inline bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1A';
}

// A section or key name: letters, digits and '_', 1 to 12 of them.
inline std::string Name(FuzzedDataProvider& data) {
  static const char kChars[] = "abcXYZ019_Job";
  std::string name;
  size_t length = data.ConsumeIntegralInRange<size_t>(1, 12);
  for (size_t i = 0; i < length; ++i) {
    name += kChars[data.ConsumeIntegralInRange<size_t>(0, sizeof kChars - 2)];
  }
  return name;
}

// Text as the program writes it: no line break and no NUL (answers are
// flattened), nothing the INI layer would trim or unquote, at most `limit`
// bytes.
inline std::string Value(FuzzedDataProvider& data, size_t limit) {
  std::string value = data.ConsumeRandomLengthString(limit);
  for (char& c : value) {
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  }
  while (!value.empty() && IsBlank(value.back())) value.pop_back();
  size_t start = 0;
  while (start < value.size() && IsBlank(value[start])) ++start;
  value.erase(0, start);
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
    value.back() = '.';
  }
  return value;
}

}  // namespace fuzz_text
