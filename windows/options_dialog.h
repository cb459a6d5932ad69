// The options dialog: the interval, the beeps, the log file (with the
// shell's file chooser) and the start at log-in. OK checks the values by
// the core's rules (options.h) and shows each refusal below its field,
// writing nothing; accepted values go into the settings file and take
// effect at once. The start at log-in is the caller's (the Run key).
#pragma once
#include <windows.h>

#include "prompt_scheduler.h"

// Modal over `owner`. `startAtLogIn` comes in as it is and goes out as the
// user left it; true when OK took the values.
bool RunOptions(HINSTANCE instance, HWND owner, PromptScheduler& scheduler,
                const char* defaultLogPath, bool* startAtLogIn);
