#include "tray_icon.h"

#include <shellapi.h>

#include "tray_retry.h"
#include "identity.h"

namespace TrayIcon {
namespace {

constexpr UINT kIconId = 1;
// The oldest form of the record: every taskbar takes it.
constexpr DWORD kRecordSize = NOTIFYICONDATAA_V1_SIZE;
static_assert(kRecordSize == 88, "the 88-byte notify record");
constexpr UINT kNoticeMs = 30000;

HWND g_window = nullptr;
HICON g_normal = nullptr;
HICON g_busy = nullptr;
HICON g_paused = nullptr;
HICON g_shown = nullptr;  // the look the icon has, or gets once added
TrayRetryCounter g_retries;

// Filled fresh for every call, so no field of an earlier call leaks in.
NOTIFYICONDATAA Record(HWND window) {
  NOTIFYICONDATAA data;
  ZeroMemory(&data, sizeof data);
  data.cbSize = kRecordSize;
  data.hWnd = window;
  data.uID = kIconId;
  return data;
}

bool TryAdd() {
  NOTIFYICONDATAA data = Record(g_window);
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayCallbackMessage;
  data.hIcon = g_shown;
  lstrcpynA(data.szTip, "VEK", 64);
  return Shell_NotifyIconA(NIM_ADD, &data) != FALSE;
}

void ShowIcon(HICON icon) {
  g_shown = icon;
  NOTIFYICONDATAA data = Record(g_window);
  data.uFlags = NIF_ICON;
  data.hIcon = icon;
  Shell_NotifyIconA(NIM_MODIFY, &data);  // a missing icon has nothing to change
}

}  // namespace

void UseIcons(HICON normal, HICON busy, HICON paused) {
  g_normal = normal;
  g_busy = busy;
  g_paused = paused;
  g_shown = normal;
}

void Add(HWND window) {
  g_window = window;
  g_retries.FirstAdd(TryAdd);
}

void RetryTrayAdd() { g_retries.Retry(TryAdd); }

void ShowBusyIcon() { ShowIcon(g_busy); }

void ShowNormalIcon() { ShowIcon(g_normal); }

void ShowPausedIcon() { ShowIcon(g_paused); }

void ShowTip(const char* text) {
  NOTIFYICONDATAA data = Record(g_window);
  data.uFlags = NIF_TIP;
  lstrcpynA(data.szTip, text, sizeof data.szTip);
  Shell_NotifyIconA(NIM_MODIFY, &data);
}

void ShowNotice(const char* title, const char* text) {
  // A balloon needs the larger record of later shells: the 88-byte one has
  // no room for its texts. It does not take the focus.
  NOTIFYICONDATAA data;
  ZeroMemory(&data, sizeof data);
  data.cbSize = NOTIFYICONDATAA_V2_SIZE;
  data.hWnd = g_window;
  data.uID = kIconId;
  data.uFlags = NIF_INFO;
  lstrcpynA(data.szInfo, text, sizeof data.szInfo);
  lstrcpynA(data.szInfoTitle, title, sizeof data.szInfoTitle);
  data.dwInfoFlags = NIIF_WARNING;
  // As long as the shell allows (newer ones follow the user's settings).
  data.uTimeout = kNoticeMs;
  Shell_NotifyIconA(NIM_MODIFY, &data);
}

void Remove(HWND window) {
  NOTIFYICONDATAA data = Record(window);
  Shell_NotifyIconA(NIM_DELETE, &data);
}

}  // namespace TrayIcon
