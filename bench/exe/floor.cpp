// The platform's floor for the executable benchmark: the least a tray
// program of this kind does, built like VEK.EXE. It uses the same class,
// title, message numbers and control ids as the real program, so the
// benchmark and the end-to-end driver measure both in the same way.
//
// First start: a hidden window whose creation puts up a tray icon, then the
// message loop. A second start finds that window, posts it the tray-click
// message and exits; the running copy answers with a small dialog of a
// combo box and three buttons (id 3 ends the program).
#include <windows.h>

#include "identity.h"
#include "resource.h"

namespace {

const LPARAM kLeftButtonDown = WM_LBUTTONDOWN;
const char* const kClassName = kWindowClass;
const char* const kTitle = kWindowTitle;

HINSTANCE g_instance;
bool g_promptOpen;

// An in-memory dialog template: the floor needs no resource compiler.
struct Template {
  WORD buffer[512];
  int used;

  void Word(WORD w) { buffer[used++] = w; }
  void Text(const wchar_t* s) {
    do Word(*s); while (*s++);
  }
  void Align() {
    if (used & 1) Word(0);
  }
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom, const wchar_t* text) {
    Align();
    DLGITEMTEMPLATE* item = (DLGITEMTEMPLATE*)&buffer[used];
    item->style = style | WS_CHILD | WS_VISIBLE;
    item->dwExtendedStyle = 0;
    item->x = x;
    item->y = y;
    item->cx = cx;
    item->cy = cy;
    item->id = id;
    used += sizeof(DLGITEMTEMPLATE) / sizeof(WORD);
    Word(0xFFFF);
    Word(atom);
    Text(text);
    Word(0);
  }
};

Template g_template;

DLGTEMPLATE* BuildTemplate() {
  Template& t = g_template;
  t.used = 0;
  DLGTEMPLATE* dlg = (DLGTEMPLATE*)t.buffer;
  dlg->style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
  dlg->dwExtendedStyle = 0;
  dlg->cdit = 5;
  dlg->x = 100;
  dlg->y = 100;
  dlg->cx = 240;
  dlg->cy = 65;
  t.used = sizeof(DLGTEMPLATE) / sizeof(WORD);
  t.Word(0);  // no menu
  t.Word(0);  // standard class
  t.Text(L"Vek");
  t.Word(8);
  t.Text(L"MS Sans Serif");
  t.Item(SS_LEFT, 2, 5, 225, 10, 0xFFFF, 0x0082, L"&What are you doing now?");
  t.Item(CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 4, 16, 232, 40, IDC_ANSWER, 0x0085, L"");
  t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 26, 36, 52, 16, IDC_LOG_THIS, 0x0080, L"&Log this");
  t.Item(BS_PUSHBUTTON | WS_TABSTOP, 94, 36, 52, 16, IDC_DONT_LOG, 0x0080, L"&Don't log this");
  t.Item(BS_PUSHBUTTON | WS_TABSTOP, 162, 36, 52, 16, IDC_STOP, 0x0080, L"&Stop");
  return dlg;
}

INT_PTR CALLBACK PromptProc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND && (wp == IDOK || wp == IDCANCEL || wp == IDC_STOP)) {
    if (wp == IDC_STOP) PostQuitMessage(0);
    EndDialog(dlg, 1);
  }
  return FALSE;
}

void TrayIcon(HWND window, DWORD action) {
  NOTIFYICONDATAA data = {};
  data.cbSize = NOTIFYICONDATAA_V1_SIZE;
  data.hWnd = window;
  data.uID = 1;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayCallbackMessage;
  data.hIcon = LoadIconA(nullptr, (LPCSTR)IDI_APPLICATION);
  lstrcpynA(data.szTip, kTitle, 64);
  Shell_NotifyIconA(action, &data);
}

LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      TrayIcon(window, NIM_ADD);
      return 0;
    case WM_DESTROY:
      TrayIcon(window, NIM_DELETE);
      return 0;
    case kTrayCallbackMessage:
      // The shell's button-up can arrive while the dialog runs its own loop.
      if (lp == kLeftButtonDown && !g_promptOpen) {
        g_promptOpen = true;
        DialogBoxIndirectParamA(g_instance, BuildTemplate(), nullptr, PromptProc, 0);
        g_promptOpen = false;
      }
      return 0;
  }
  return DefWindowProcA(window, msg, wp, lp);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  HWND running = FindWindowA(kClassName, kTitle);
  if (running) {
    PostMessageA(running, kTrayCallbackMessage, 0, kLeftButtonDown);
    return 0;
  }
  g_instance = instance;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
  wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = kClassName;
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, kClassName, kTitle, WS_DISABLED, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  if (window) DestroyWindow(window);
  return 0;
}
