// SummaryWindow: where the time of today or this week went, as the core's
// summary gives it (summary.h): a list of the answers with their time and
// share, then the unanswered time and the time VEK was not running, the
// tracked time below, and a button that opens vek-report's page of the same
// range. A window of its own beside the prompt, not modal; one at a time.
// It shows; the numbers, the rows' texts and the report's command line are
// the core's.
#pragma once
#include <windows.h>

#include "prompt_scheduler.h"
#include "summary.h"

namespace SummaryWindow {

// Opens the window on `span`; an open one comes to the front, reads the
// log again and shows `span`. Each reading takes the log and the interval
// as `scheduler` has them then (the options may change them while the
// window is open), and the report the settings file's.
void Show(HINSTANCE instance, Summary::Span span, const PromptScheduler& scheduler);

// For the message loop: true when `message` was the open window's keyboard
// navigation (Tab, Enter, Esc, the letters) and has been handled.
bool TakeMessage(MSG* message);

}  // namespace SummaryWindow
