// Program entry: one copy only, a hidden window for the tray and the system's
// messages, the minute tick, and the message loop until "Stop".
#include <windows.h>

#include "file_places.h"
#include "front_end.h"
#include "identity.h"
#include "log_record.h"
#include "platform.h"
#include "prompt_dialog.h"
#include "prompt_scheduler.h"
#include "resource.h"
#include "settings_file.h"
#include "summary_window.h"
#include "tick_length.h"
#include "tray_icon.h"
#include "tray_menu.h"

namespace {

HINSTANCE g_instance = nullptr;
HWND g_mainWindow = nullptr;
UINT_PTR g_tickTimer = 0;

void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD);

class SystemClock : public Clock {
 public:
  Timestamp Now() override { return SystemNow(); }
};

class WindowsFrontEnd : public FrontEnd {
 public:
  void RetryTrayAdd() override { TrayIcon::RetryTrayAdd(); }
  void ShowBusyIcon() override { TrayIcon::ShowBusyIcon(); }
  void ShowNormalIcon() override { TrayIcon::ShowNormalIcon(); }
  void Beep() override { SystemBeep(); }
  void StopTick() override { KillTimer(nullptr, g_tickTimer); }
  // A failed restart leaves no tick until a prompt on request restarts it.
  void StartTick() override { g_tickTimer = SetTimer(nullptr, 0, TickMs(), OnTick); }
  PromptDecision RunPrompt(const PromptRequest& request) override;
  // Served by the message loop, after the scheduler has finished its sequence.
  void RequestStop() override { PostQuitMessage(0); }
  void ReportLogProblem(const char* logPath, ActivityLog::Problem problem) override;
  void ShowWaitingRecords(int count) override;
  void ShowStatus(const StatusLine& status) override;

 private:
  void ShowTip();
  StatusLine status_;  // as last shown in the tooltip
  int waiting_ = 0;
};

SystemClock g_clock;
WindowsFrontEnd g_frontEnd;
// WinMain's, made once the settings file's place is known, before any
// window or tick can call on it.
PromptScheduler* g_scheduler = nullptr;
char g_defaultLogPath[kPathSize];

void OnPromptAlive() { g_scheduler->PromptCameAlive(); }

PromptDecision WindowsFrontEnd::RunPrompt(const PromptRequest& request) {
  return PromptDialog::RunPrompt(g_instance, request, OnPromptAlive);
}

// A text of the string table in the user's language.
void LoadText(UINT id, char* buffer, int size) {
  if (LoadStringA(g_instance, id, buffer, size) <= 0) buffer[0] = '\0';
}

// The string table holds the reasons in LogReason's order.
UINT ReasonText(ActivityLog::Problem problem) {
  static_assert(IDS_PATH_TOO_LONG - IDS_FOLDER_MISSING == static_cast<int>(LogReason::PathTooLong),
                "one reason text per LogReason, in its order");
  return IDS_FOLDER_MISSING + static_cast<UINT>(ReasonFor(problem));
}

void WindowsFrontEnd::ReportLogProblem(const char* logPath, ActivityLog::Problem problem) {
  char title[64], reason[128], waits[128], text[1024];  // wsprintfA writes at most 1024
  LoadText(IDS_LOG_TROUBLE, title, sizeof title);
  LoadText(ReasonText(problem), reason, sizeof reason);
  LoadText(IDS_LOG_WAITS, waits, sizeof waits);
  // The path is the user's text: passed as an argument, never as a format.
  wsprintfA(text, "%s %s\n%.255s", reason, waits, logPath);
  TrayIcon::ShowNotice(title, text);
}

void WindowsFrontEnd::ShowWaitingRecords(int count) {
  waiting_ = count;
  ShowTip();
}

void WindowsFrontEnd::ShowStatus(const StatusLine& status) {
  status_ = status;
  ShowTip();
}

// "VEK" until an answer, then the answer, since when and today's time; the
// count of waiting records on a line below.
void WindowsFrontEnd::ShowTip() {
  char format[64], waits[128], tip[1024];  // wsprintfA writes at most 1024
  tip[0] = '\0';
  if (status_.known) {
    LoadText(IDS_STATUS, format, sizeof format);
    // The answer is the user's text: passed as an argument, never as a format.
    if (format[0] != '\0') wsprintfA(tip, format, status_.answer, status_.since, status_.today);
  }
  LoadText(IDS_WAITING, format, sizeof format);
  if (waiting_ > 0 && format[0] != '\0') {
    wsprintfA(waits, format, waiting_);
    if (tip[0] != '\0') lstrcatA(tip, "\n");
    lstrcatA(tip, waits);
  }
  if (tip[0] == '\0') lstrcpynA(tip, kWindowTitle, sizeof tip);
  TrayIcon::ShowTip(tip);
}

void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) { g_scheduler->Tick(); }

void ShowStartupProblem(const char* text) {
  MessageBoxA(nullptr, text, "VEK", MB_OK | MB_ICONINFORMATION);
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // The program runs on without an icon; the tick retries the add.
      TrayIcon::Add(window);
      return 0;
    case WM_DESTROY:
      // Only the icon goes: prompts keep coming until "Stop".
      TrayIcon::Remove(window);
      return 0;
    case WM_NCDESTROY:
      g_mainWindow = nullptr;
      break;
    case WM_ENDSESSION:
      g_scheduler->OnSessionEnd();
      return 0;
    case kTrayCallbackMessage:
      // The last argument is the mouse message; the first (the icon id, or 0
      // from a second start) is not looked at.
      if (lParam == WM_LBUTTONDOWN) g_scheduler->Ask(PromptOrigin::OnRequest);
      if (lParam == WM_RBUTTONUP) TrayMenu::Show(g_instance, window, *g_scheduler, g_defaultLogPath);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateMainWindow() {
  WNDCLASSA windowClass;
  ZeroMemory(&windowClass, sizeof windowClass);
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.hInstance = g_instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = kWindowClass;
  RegisterClassA(&windowClass);  // a failure shows as a window not created
  return CreateWindowExA(0, kWindowClass, kWindowTitle, WS_DISABLED, 0, 0, 0, 0, nullptr,
                         nullptr, g_instance, nullptr);
}

void RunMessageLoop() {
  MSG message;
  // The quit request ends the loop. -1 leaves `message` unfilled, so it is
  // never dispatched; with no window named it can only mean the loop itself
  // is broken, and retrying would spin, so the run ends as after "Stop" (the
  // marks on disk are at most a heartbeat old).
  for (;;) {
    BOOL result = GetMessageA(&message, nullptr, 0, 0);
    if (result == 0 || result == -1) return;
    if (SummaryWindow::TakeMessage(&message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // A second start opens the running copy's prompt, as a tray click would.
  if (HWND running = FindWindowA(kWindowClass, kWindowTitle)) {
    PostMessageA(running, kTrayCallbackMessage, 0, WM_LBUTTONDOWN);
    return 0;
  }

  g_instance = instance;
  HICON normalIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_STOPWATCH));
  HICON busyIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_STOPWATCH_BUSY));
  TrayIcon::UseIcons(normalIcon, busyIcon);

  LogRecord::InitTimeZone();
  char executable[kPathSize];
  ExecutablePath(executable, sizeof executable);
  // Both files live beside the program unless "LogFile" says otherwise.
  const FilePlaces::Places files = FilePlaces::Beside(executable);
  PromptScheduler scheduler(g_frontEnd, g_clock, SettingsFile(files.settingsPath), CompareNoCase);
  g_scheduler = &scheduler;

  g_mainWindow = CreateMainWindow();
  if (g_mainWindow == nullptr) ShowStartupProblem("Main window not created.");

  g_tickTimer = SetTimer(nullptr, 0, TickMs(), OnTick);
  if (g_tickTimer == 0) {
    ShowStartupProblem("Not enough timers.");
  } else {
    lstrcpynA(g_defaultLogPath, files.defaultLogPath, sizeof g_defaultLogPath);
    scheduler.Start(files.defaultLogPath);
    RunMessageLoop();
  }

  if (g_tickTimer != 0) KillTimer(nullptr, g_tickTimer);
  if (g_mainWindow != nullptr) DestroyWindow(g_mainWindow);
  if (normalIcon != nullptr) DestroyIcon(normalIcon);
  if (busyIcon != nullptr) DestroyIcon(busyIcon);
  return 0;
}
