// What identifies a running VEK.EXE to other programs: the hidden window's
// class and title, which a second start looks for, and the message it posts
// there. The end-to-end driver and the benchmark's floor program use the
// same values, so this header stays free of everything else.
#pragma once
#include <windows.h>

constexpr const char* kWindowClass = "VekWindow";
constexpr const char* kWindowTitle = "VEK";

// The tray icon's callback, and the second start's hand-over: the last
// argument is the mouse message, WM_LBUTTONDOWN opens the prompt.
constexpr UINT kTrayCallbackMessage = WM_USER + 1000;
static_assert(kTrayCallbackMessage == 2024, "part of the hand-over between copies");
