// What the scheduler hands a prompt to show, and what the prompt hands
// back: the rules of the prompt both front ends would otherwise repeat.
#pragma once
#include "recent_answers.h"
#include "types.h"

// Why a prompt opens: the interval ran out, or the user asked for it.
enum class PromptOrigin { Automatic, OnRequest };

// How long an automatic prompt keeps its field and buttons disabled, so
// keystrokes meant for another window do not land in it.
constexpr int kGuardMs = 1500;
// Far more than the kAnswerSize - 1 characters an answer keeps, but a bound:
// a field that fits a paste of a whole document to its width would hang
// the prompt.
constexpr int kFieldLimit = 1024;

// Everything a prompt shows, decided by the scheduler; the dialog asks for
// nothing else.
struct PromptRequest {
  PromptOrigin origin = PromptOrigin::Automatic;
  // Guarded: the field and buttons stay disabled and the prompt takes no
  // focus for guardMs, then it comes alive (PromptScheduler::PromptCameAlive).
  // Otherwise it is live at once, the focus in the field.
  bool guarded = true;
  int guardMs = kGuardMs;
  RecentAnswers::List recent{};  // listed newest first; the completion's entries
  int fieldLimit = kFieldLimit;  // characters the field takes at most
  TextCompare compare = nullptr;  // for the completion
  // A prompt on the user's return: since when ("HH:MM", local time) and
  // how long ("H:MM") they were away; empty otherwise. The prompt says
  // "Away since 12:03 (1:07)" and offers "I was not away".
  char awaySince[6] = {};
  char awayFor[24] = {};
  bool Returning() const { return awaySince[0] != '\0'; }
  // The field's initial text: the most recent answer, or empty.
  const char* Initial() const { return recent.Initial(); }
};

// What the user chose in a prompt.
struct PromptDecision {
  enum Action { DontLog, LogThis, Stop };
  Action action = DontLog;
  char answer[kAnswerSize] = "";  // the field's text, for LogThis
  // A returning prompt's "I was not away": the away time is not recorded,
  // and the answer's time runs on as if the user had been there.
  bool notAway = false;
};

// Enter chooses "Log this" (the default button), Esc and closing the window
// "Don't log this"; and only once the prompt is live, so a key meant for
// another window never closes a guarded prompt. False: the key does nothing.
enum class PromptKey { Enter, Escape };
inline bool ChoiceForKey(PromptKey key, bool live, PromptDecision::Action* action) {
  if (!live) return false;
  *action = key == PromptKey::Enter ? PromptDecision::LogThis : PromptDecision::DontLog;
  return true;
}
