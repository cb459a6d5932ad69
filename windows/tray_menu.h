// TrayMenu: the menu a right click on the tray icon opens (Ask now, Today,
// This week, the pause or Resume, Options, Start at log-in, Open the log's folder, Quit). It
// shows and asks; what an item means for the diary (a prompt, the end of
// the run) is the scheduler's, and the summary's numbers are the core's.
#pragma once
#include <windows.h>

#include "prompt_scheduler.h"

namespace TrayMenu {

// Opens the menu at the cursor for `owner` (the hidden main window) and
// carries out the item picked, if any, before it returns. `defaultLogPath`
// is where the log goes when the options leave its field empty.
void Show(HINSTANCE instance, HWND owner, PromptScheduler& scheduler,
          const char* defaultLogPath);

}  // namespace TrayMenu
