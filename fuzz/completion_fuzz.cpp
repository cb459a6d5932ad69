// The completion rule over any sequence of edits: a completion begins with
// the typed text, keeps to the answer's size, and selects a range inside it.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_text.h"
#include "inline_completion.h"
#include "text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  RecentAnswers::List entries{};
  entries.count = data.ConsumeIntegralInRange<int>(0, RecentAnswers::kSlots);
  for (int i = 0; i < entries.count; ++i) {
    CopyText(entries.entries[i], kAnswerSize, data.ConsumeRandomLengthString(100).c_str());
  }
  InlineCompletion completion;
  while (data.remaining_bytes() > 0) {
    std::string text = data.ConsumeRandomLengthString(100);
    text.resize(std::strlen(text.c_str()));  // the field never holds a NUL
    int length = static_cast<int>(text.size());
    int start = data.ConsumeIntegralInRange<int>(-2, length + 2);
    int end = data.ConsumeIntegralInRange<int>(-2, length + 2);
    std::string read = text.substr(0, kAnswerSize - 1);  // what the field gives
    InlineCompletion::Result result;
    if (!completion.Complete(start, end, length, read.c_str(), entries, AsciiCompareNoCase,
                             &result)) {
      continue;
    }
    int newLength = static_cast<int>(std::strlen(result.newText));
    if (newLength > kAnswerSize - 1) __builtin_trap();
    if (result.selectionStart < 0 || result.selectionStart > result.selectionEnd ||
        result.selectionEnd != newLength) {
      __builtin_trap();
    }
    // The typed characters stand as typed; the rest comes from an entry that
    // begins, ignoring case, with them.
    std::string typed(result.newText, result.newText + result.selectionStart);
    if (read.compare(0, typed.size(), typed) != 0) __builtin_trap();
    if (std::strcmp(completion.RememberedText(), typed.c_str()) != 0) __builtin_trap();
    bool fromEntry = false;
    for (int i = 0; i < entries.count && !fromEntry; ++i) {
      std::string entry = entries.entries[i];
      fromEntry = entry.size() >= typed.size() &&
                  AsciiCompareNoCase(entry.substr(0, typed.size()).c_str(), typed.c_str()) == 0 &&
                  entry.compare(typed.size(), std::string::npos,
                                result.newText + typed.size()) == 0;
    }
    if (!fromEntry) __builtin_trap();
  }
  return 0;
}
