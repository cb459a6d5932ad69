#include "inline_completion.h"

#include <cstring>

#include "text.h"

namespace {

bool StartsWith(const char* text, const char* prefix, int prefixLength) {
  return std::strncmp(text, prefix, prefixLength) == 0;
}

// The first entry that begins with `prefix` under the platform's comparison.
const char* FindEntry(const RecentAnswers::List& entries, const char* prefix,
                      int prefixLength, TextCompare same) {
  for (int i = 0; i < entries.count; ++i) {
    const char* entry = entries.entries[i];
    if (static_cast<int>(std::strlen(entry)) < prefixLength) continue;
    char head[kAnswerSize];
    CopyText(head, prefixLength + 1, entry);
    if (same(head, prefix) == 0) return entry;
  }
  return nullptr;
}

}  // namespace

bool InlineCompletion::Complete(int selectionStart, int selectionEnd, int textLength,
                                const char* currentText, const RecentAnswers::List& entries,
                                TextCompare same, Result* result) {
  char current[kAnswerSize];
  int currentLength = CopyText(current, sizeof current, currentText);
  int rememberedLength = static_cast<int>(std::strlen(remembered_));

  // Only one character more at the end completes: an unchanged or shorter
  // text never does, so Backspace always removes a suggestion.
  bool qualifies = StartsWith(current, remembered_, rememberedLength) &&
                   currentLength == rememberedLength + 1 &&
                   selectionEnd == textLength;
  if (!qualifies) {
    CopyText(remembered_, sizeof remembered_, current);
    return false;
  }

  int cutLength = selectionStart < 0 ? 0 : selectionStart;
  if (cutLength > currentLength) cutLength = currentLength;
  current[cutLength] = '\0';
  CopyText(remembered_, sizeof remembered_, current);

  const char* entry = FindEntry(entries, current, cutLength, same);
  if (entry == nullptr) return false;

  // The typed characters keep their case; only the remainder is the entry's.
  int length = CopyText(result->newText, sizeof result->newText, current);
  length += CopyText(result->newText + length, kAnswerSize - length, entry + cutLength);
  result->selectionStart = cutLength;
  result->selectionEnd = length;
  return true;
}
