#include "tray_menu.h"

#include <shellapi.h>

#include "options_dialog.h"
#include "platform.h"
#include "resource.h"
#include "summary_window.h"

namespace TrayMenu {
namespace {

// The per-user list of programs the shell starts at log-in.
const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char kRunValue[] = "VEK";
constexpr int kCommandSize = kPathSize + 3;  // the path in quotes

// The Run value for this program: its path in quotes, so a folder with
// blanks is not split into a program and arguments.
bool OwnCommand(char* command) {
  char path[kPathSize];
  if (ExecutablePath(path, sizeof path) == 0) return false;
  wsprintfA(command, "\"%s\"", path);
  return true;
}

// On only when the value starts this very copy: one that names another
// copy (an old folder) is switched over by the next pick.
bool StartsAtLogIn() {
  char own[kCommandSize];
  if (!OwnCommand(own)) return false;
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return false;
  }
  char value[kCommandSize] = "";
  DWORD type = 0, size = sizeof value - 1;
  LONG result = RegQueryValueExA(key, kRunValue, nullptr, &type,
                                 reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  value[size < sizeof value ? size : sizeof value - 1] = '\0';
  return lstrcmpiA(value, own) == 0;
}

// A failure leaves the check mark as it was: the menu reads the registry
// each time it opens.
void SetStartAtLogIn(bool on) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  char own[kCommandSize];
  if (!on) {
    RegDeleteValueA(key, kRunValue);
  } else if (OwnCommand(own)) {
    RegSetValueExA(key, kRunValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(own),
                   static_cast<DWORD>(lstrlenA(own) + 1));
  }
  RegCloseKey(key);
}

// The folder of the log path: everything before its last separator. False
// when the path has none (no log, or a bare name in the current folder).
bool LogFolder(const PromptScheduler& scheduler, char* folder, int size) {
  lstrcpynA(folder, scheduler.Log().Path(), size);
  char* cut = nullptr;
  for (char* c = folder; *c != '\0'; c = CharNextA(c)) {
    if (*c == '\\' || *c == '/') cut = c;
  }
  if (cut == nullptr) return false;
  // "C:\VEK.LOG" keeps its backslash: "C:" alone is the drive's current folder.
  if (cut == folder + 2 && folder[1] == ':') ++cut;
  *cut = '\0';
  return folder[0] != '\0';
}

void OpenLogFolder(const PromptScheduler& scheduler, HWND owner) {
  char folder[kPathSize];
  // The shell tells the user itself when the folder cannot be opened.
  if (LogFolder(scheduler, folder, sizeof folder)) {
    ShellExecuteA(owner, "open", folder, nullptr, nullptr, SW_SHOWNORMAL);
  }
}

void Enable(HMENU menu, UINT id, bool on) {
  EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

}  // namespace

void Show(HINSTANCE instance, HWND owner, PromptScheduler& scheduler,
          const char* defaultLogPath) {
  HMENU bar = LoadMenuA(instance, MAKEINTRESOURCEA(IDM_TRAY));
  if (bar == nullptr) return;
  HMENU menu = GetSubMenu(bar, 0);
  char folder[kPathSize];
  // With a prompt open, that prompt answers for both.
  Enable(menu, IDM_ASK_NOW, !scheduler.PromptOpen());
  Enable(menu, IDM_QUIT, !scheduler.PromptOpen());
  Enable(menu, IDM_OPTIONS, !scheduler.PromptOpen());
  // The prompt's own message loop would leave a summary opened now
  // without its keyboard (Tab, Enter, Esc) until the prompt closes.
  Enable(menu, IDM_TODAY, !scheduler.PromptOpen());
  Enable(menu, IDM_THIS_WEEK, !scheduler.PromptOpen());
  Enable(menu, IDM_OPEN_FOLDER, LogFolder(scheduler, folder, sizeof folder));
  // Pause items while not paused, Resume while paused.
  const bool paused = scheduler.PausedUntil() != Pause::kNotPaused;
  for (UINT id = IDM_PAUSE_HALF_HOUR; id <= IDM_RESUME; ++id) {
    if ((id == IDM_RESUME) != paused) DeleteMenu(menu, id, MF_BYCOMMAND);
  }
  const bool startsAtLogIn = StartsAtLogIn();
  CheckMenuItem(menu, IDM_START_AT_LOGIN,
                MF_BYCOMMAND | (startsAtLogIn ? MF_CHECKED : MF_UNCHECKED));
  // Bold, as what the left click does.
  SetMenuDefaultItem(menu, IDM_ASK_NOW, FALSE);

  POINT at;
  GetCursorPos(&at);
  // Without the foreground the menu would not close on a click elsewhere;
  // the posted message lets it close properly on the second opening too.
  SetForegroundWindow(owner);
  UINT picked = static_cast<UINT>(TrackPopupMenu(
      menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | TPM_BOTTOMALIGN, at.x, at.y, 0,
      owner, nullptr));
  PostMessageA(owner, WM_NULL, 0, 0);
  DestroyMenu(bar);

  switch (picked) {
    case IDM_ASK_NOW: scheduler.Ask(PromptOrigin::OnRequest); break;
    case IDM_TODAY: SummaryWindow::Show(instance, Summary::Span::Today, scheduler); break;
    case IDM_THIS_WEEK: SummaryWindow::Show(instance, Summary::Span::ThisWeek, scheduler); break;
    case IDM_PAUSE_HALF_HOUR: scheduler.Pause(Pause::Length::HalfHour); break;
    case IDM_PAUSE_HOUR: scheduler.Pause(Pause::Length::Hour); break;
    case IDM_PAUSE_TOMORROW: scheduler.Pause(Pause::Length::UntilTomorrow); break;
    case IDM_RESUME: scheduler.Resume(); break;
    case IDM_START_AT_LOGIN: SetStartAtLogIn(!startsAtLogIn); break;
    case IDM_OPEN_FOLDER: OpenLogFolder(scheduler, owner); break;
    case IDM_QUIT: scheduler.Quit(); break;
    case IDM_OPTIONS: {
      bool wanted = startsAtLogIn;
      if (RunOptions(instance, owner, scheduler, defaultLogPath, &wanted) &&
          wanted != startsAtLogIn) {
        SetStartAtLogIn(wanted);
      }
      break;
    }
  }
}

}  // namespace TrayMenu
