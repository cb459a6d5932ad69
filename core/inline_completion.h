// InlineCompletion: when one character has been typed at the end of the
// answer, fill in the first recent answer that begins with the typed text and
// select the added part. A rule over the field's previous and current state;
// the dialog carries out the result on the combo box. One per answer field:
// a prompt that opens makes a new one, which remembers nothing yet.
#pragma once
#include "recent_answers.h"
#include "types.h"

class InlineCompletion {
 public:
  struct Result {
    char newText[kAnswerSize];
    int selectionStart;
    int selectionEnd;
  };

  // Called on every user edit. Returns true and fills `result` when the field
  // should show a completion; updates the remembered text in every case.
  bool Complete(int selectionStart, int selectionEnd, int textLength,
                const char* currentText, const RecentAnswers::List& entries,
                TextCompare same, Result* result);

  const char* RememberedText() const { return remembered_; }

 private:
  char remembered_[kAnswerSize] = "";
};
