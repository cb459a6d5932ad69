// Program entry: one copy only, a hidden window for the tray and the system's
// messages, the minute tick, and the message loop until "Stop".
#include <windows.h>
#include <wtsapi32.h>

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
// Only while the user is away for want of input: a check every second
// whether input came back, so the return is seen at once.
UINT_PTR g_returnTimer = 0;
DWORD g_awayInput = 0;  // GetLastInputInfo's moment when the user went away
constexpr UINT kReturnCheckMs = 1000;
constexpr int kHotkeyId = 1;
// Posted to the main window: the user is back (unlock, wake). Served from the
// queue, since a prompt must not open inside the system's notification.
constexpr UINT kReturnMessage = WM_APP + 2;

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
  void ShowPausedIcon() override { TrayIcon::ShowPausedIcon(); }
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
  void ReportSettingProblem(SettingProblem problem, const char* value) override;
  void UseHotkey(const Hotkey::Combination& combination) override;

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

void WindowsFrontEnd::ReportSettingProblem(SettingProblem problem, const char* value) {
  static_assert(IDS_HOTKEY_TAKEN - IDS_BAD_WORK_DAYS ==
                    static_cast<int>(FrontEnd::SettingProblem::HotkeyTaken),
                "one text per SettingProblem, in its order");
  char title[64], format[128], text[1024];  // wsprintfA writes at most 1024
  LoadText(IDS_SETTING_TROUBLE, title, sizeof title);
  LoadText(IDS_BAD_WORK_DAYS + static_cast<UINT>(problem), format, sizeof format);
  // The value is the user's text: passed as an argument, never as a format.
  wsprintfA(text, format, value);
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
// end of a pause and the count of waiting records on lines below.
void WindowsFrontEnd::ShowTip() {
  char format[64], waits[128], tip[1024];  // wsprintfA writes at most 1024
  tip[0] = '\0';
  if (status_.known) {
    LoadText(IDS_STATUS, format, sizeof format);
    // The answer is the user's text: passed as an argument, never as a format.
    if (format[0] != '\0') wsprintfA(tip, format, status_.answer, status_.since, status_.today);
  }
  LoadText(IDS_PAUSED, format, sizeof format);
  if (status_.pausedUntil[0] != '\0' && format[0] != '\0') {
    wsprintfA(waits, format, status_.pausedUntil);
    lstrcatA(tip, tip[0] != '\0' ? "\n" : "VEK: ");
    lstrcatA(tip, waits);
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

// Milliseconds since the last input, and its moment.
DWORD IdleMs(DWORD* moment) {
  LASTINPUTINFO info;
  info.cbSize = sizeof info;
  if (!GetLastInputInfo(&info)) return 0;
  *moment = info.dwTime;
  return GetTickCount() - info.dwTime;
}

void StopReturnCheck() {
  if (g_returnTimer != 0) KillTimer(nullptr, g_returnTimer);
  g_returnTimer = 0;
}

// Input since the user went away: they are back.
void CALLBACK OnReturnCheck(HWND, UINT, UINT_PTR, DWORD) {
  DWORD moment = 0;
  IdleMs(&moment);
  if (g_scheduler->Away() && moment == g_awayInput) return;
  StopReturnCheck();
  g_scheduler->OnReturn();
}

// No input for the set time: away since the last input.
void CheckInput() {
  const Timestamp after = g_scheduler->AwayAfter();
  if (after <= 0 || g_scheduler->Away()) return;
  DWORD moment = 0;
  const Timestamp idle = IdleMs(&moment) / 1000;
  if (idle < after) return;
  g_scheduler->OnAway(SystemNow() - idle, PromptScheduler::AwayCause::NoInput);
  g_awayInput = moment;
  if (g_returnTimer == 0) g_returnTimer = SetTimer(nullptr, 0, kReturnCheckMs, OnReturnCheck);
}

void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) {
  CheckInput();
  g_scheduler->Tick();
}

// Lock and sleep make the user away; unlock and wake bring them back.
void OnAwayBySystem(PromptScheduler::AwayCause cause) {
  // Input at the lock screen is no return.
  StopReturnCheck();
  g_scheduler->OnAway(SystemNow(), cause);
}

// The hotkey setting as RegisterHotKey's codes; false without one.
bool HotkeyCodes(const Hotkey::Combination& combination, UINT* modifiers, UINT* key) {
  using Hotkey::Key;
  // Space to PrintScreen, in Hotkey::Key's order.
  static const BYTE kNamed[] = {VK_SPACE, VK_RETURN, VK_TAB,  VK_ESCAPE, VK_BACK, VK_INSERT,
                                VK_DELETE, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_UP,
                                VK_DOWN,  VK_LEFT,   VK_RIGHT, VK_PAUSE, VK_SNAPSHOT};
  static_assert(sizeof kNamed == static_cast<int>(Key::PrintScreen) - static_cast<int>(Key::Space) + 1,
                "one code per named key");
  const int k = static_cast<int>(combination.key);
  if (combination.key == Key::None) return false;
  if (combination.key <= Key::Z) {
    *key = 'A' + (k - static_cast<int>(Key::A));
  } else if (combination.key <= Key::Digit9) {
    *key = '0' + (k - static_cast<int>(Key::Digit0));
  } else if (combination.key <= Key::F24) {
    *key = VK_F1 + (k - static_cast<int>(Key::F1));
  } else {
    *key = kNamed[k - static_cast<int>(Key::Space)];
  }
  const unsigned m = combination.modifiers;
  *modifiers = ((m & Hotkey::kCtrl) ? MOD_CONTROL : 0) | ((m & Hotkey::kAlt) ? MOD_ALT : 0) |
               ((m & Hotkey::kShift) ? MOD_SHIFT : 0) | ((m & Hotkey::kWin) ? MOD_WIN : 0);
  return true;
}

// The hotkey in place of the one held, if any; one another program holds is
// told, and VEK runs on without it.
void WindowsFrontEnd::UseHotkey(const Hotkey::Combination& combination) {
  if (g_mainWindow == nullptr) return;
  UnregisterHotKey(g_mainWindow, kHotkeyId);  // fails harmlessly when none is held
  UINT modifiers = 0, key = 0;
  if (!HotkeyCodes(combination, &modifiers, &key)) return;
  // Held down, the key asks once. Systems before MOD_NOREPEAT refuse it.
  if (RegisterHotKey(g_mainWindow, kHotkeyId, modifiers | MOD_NOREPEAT, key)) return;
  if (GetLastError() != ERROR_HOTKEY_ALREADY_REGISTERED &&
      RegisterHotKey(g_mainWindow, kHotkeyId, modifiers, key)) {
    return;
  }
  ReportSettingProblem(SettingProblem::HotkeyTaken, Hotkey::Format(combination).c_str());
}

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
    case WM_HOTKEY:
      g_scheduler->Ask(PromptOrigin::OnRequest);
      return 0;
    case WM_WTSSESSION_CHANGE:
      if (wParam == WTS_SESSION_LOCK) OnAwayBySystem(PromptScheduler::AwayCause::Locked);
      if (wParam == WTS_SESSION_UNLOCK) PostMessageA(window, kReturnMessage, 0, 0);
      return 0;
    case WM_POWERBROADCAST:
      if (wParam == PBT_APMSUSPEND) OnAwayBySystem(PromptScheduler::AwayCause::Asleep);
      if (wParam == PBT_APMRESUMESUSPEND || wParam == PBT_APMRESUMEAUTOMATIC) {
        PostMessageA(window, kReturnMessage, 0, 0);
      }
      return TRUE;
    case kReturnMessage:
      g_scheduler->OnReturn();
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
  HICON pausedIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_STOPWATCH_PAUSED));
  TrayIcon::UseIcons(normalIcon, busyIcon, pausedIcon);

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
    if (g_mainWindow != nullptr) WTSRegisterSessionNotification(g_mainWindow, NOTIFY_FOR_THIS_SESSION);
    RunMessageLoop();
    StopReturnCheck();
  }

  if (g_tickTimer != 0) KillTimer(nullptr, g_tickTimer);
  if (g_mainWindow != nullptr) DestroyWindow(g_mainWindow);
  if (normalIcon != nullptr) DestroyIcon(normalIcon);
  if (busyIcon != nullptr) DestroyIcon(busyIcon);
  if (pausedIcon != nullptr) DestroyIcon(pausedIcon);
  return 0;
}
