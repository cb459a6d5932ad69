// PromptDialog: the question "What are you doing now?" with the recent
// answers, shown modally. It only asks: what the user chose goes back to the
// scheduler, which writes and remembers it.
#pragma once
#include <windows.h>

#include "front_end.h"
#include "prompt_scheduler.h"

namespace PromptDialog {

// Runs dialog 100 until a button closes it and returns the user's choice;
// a template that cannot be loaded returns DontLog at once. An automatic
// prompt keeps its answer field and buttons disabled for a moment, so
// keystrokes meant for another window do not land in it, then tells the
// scheduler it has come alive.
PromptDecision RunPrompt(HINSTANCE instance, PromptScheduler& scheduler);

}  // namespace PromptDialog
