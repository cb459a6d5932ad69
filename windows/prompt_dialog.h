// PromptDialog: the question "What are you doing now?" with the recent
// answers, shown modally. It only asks: what the user chose goes back to the
// scheduler, which writes and remembers it.
#pragma once
#include <windows.h>

#include "front_end.h"

namespace PromptDialog {

// Runs dialog 100, as `request` describes it, until a button closes it and
// returns the user's choice; a template that cannot be loaded returns
// DontLog at once. A guarded prompt calls `cameAlive` when its guard ends.
PromptDecision RunPrompt(HINSTANCE instance, const PromptRequest& request, void (*cameAlive)());

}  // namespace PromptDialog
