// Test driver for the end-to-end scenarios: a console program that runs in
// the same Wine prefix as VEK.EXE and looks at its windows the way a user
// would, or acts like one (real mouse clicks and keystrokes through
// SendInput).
//
// Every start of a Wine program costs a fraction of a second, so one call
// runs a whole batch: one command per line on stdin, results as key=value
// lines on stdout. A command that cannot do its job (a wait that times out,
// a window that is not there) prints "error=..." and ends the batch with
// exit code 1; the scenario then fails with the output so far in its log.
//
// Commands (KEY prefixes the command's result lines):
//   ready                       prints ready=1 at once (start-up handshake)
//   sleep MS
//   beep                        the standard beep (checks the bell counter)
//   clock KEY                   KEY=current Unix time in seconds, to the ms
//   window KEY CLASS TITLE      KEY=1|0; "-" for CLASS or TITLE means any
//   wait-window KEY CLASS TITLE MS
//   wait-gone KEY CLASS TITLE MS
//   wait-prompt KEY MS          the prompt is visible and has its controls
//   wait-no-prompt KEY MS
//   prompts KEY                 number of visible prompts
//   prompt KEY                  the prompt's state: caption, styles, rect,
//                               controls' texts, states and rects, combo
//                               text, entries, edit selection, focus
//   wait-enabled KEY MS         until answer field and buttons are enabled;
//                               KEY.ms counts from the last wait-prompt
//   wait-text KEY ID MS TEXT    until control ID (1003: the combo) reads TEXT
//   wait-filled KEY ID MS       until control ID holds any text (a paste of
//                               unknown length has arrived)
//   combo KEY                   the answer field's text and edit selection
//   wait-combo KEY MS S E TEXT  until the field reads TEXT with selection S..E,
//                               and still does 200 ms later (KEY shows the
//                               last state seen; compare it in the script)
//   pick KEY INDEX              real clicks: drop the list down, pick an entry;
//                               KEY.list.style is the dropped list's style
//   type TEXT                   real keystrokes for TEXT (to the focus)
//   key NAME...                 real key presses: BACK RETURN ESCAPE TAB SPACE
//                               DOWN UP LEFT RIGHT END HOME DELETE, a letter
//                               or a hex code, each with SHIFT+ or CTRL+
//   clip TEXT                   puts TEXT on the clipboard (\r \n \t \\)
//   clip-times N TEXT           puts TEXT on the clipboard N times over
//   char TEXT                   WM_CHAR for each character to the combo's edit
//   click-ctl ID                real left click on a control of the prompt
//   close-main                  WM_CLOSE to the hidden window
//   post-main MSG WPARAM        posts message MSG (hex or decimal) to the hidden
//                               window, as the system sends lock and sleep
//   hold-hotkey KEY MODS VK MS  holds a hotkey (RegisterHotKey's MOD_* bits and
//                               key code, hex or decimal) for MS, as another
//                               program would; KEY=1 once it is held, then
//                               fired=N at each press it takes
//   tray KEY                    KEY=normal|grey|paused|none: the tray icon's look
//   wait-tray KEY STATE MS      until the tray icon looks like STATE ("any":
//                               until some icon shows)
//   click-tray                  real left click on the tray icon
//   right-click-tray            the same with the right button
//   tray-tip KEY                hover the tray icon; KEY=its tooltip text
//   procs KEY EXE               number of running processes of that file name
//   foreground KEY              class and title of the foreground window
//   font KEY                    dialog base units of "MS Sans Serif" 8 pt
//   locale KEY                  ANSI code page, user locale and UI language
//   dialogs KEY                 number of visible dialog windows (any title)
//   menus KEY                   number of visible pop-up menus
//   wait-menu KEY MS            until a pop-up menu shows; KEY.rect its
//                               window, KEY.count and KEY.item.N.text /
//                               .checked / .grayed / .default / .rect
//                               (separators read as "-")
//   wait-no-menu KEY MS         until no pop-up menu shows
//   enum KEY                    every top-level window and its children
//   summaries KEY               number of visible summary windows
//   wait-summary KEY MS [ID]    until the summary window shows with its
//                               controls (and radio button ID checked); then
//                               as `summary`
//   summary KEY                 the summary window: caption, rect, the
//                               controls' texts, checks and tab stops, the
//                               focus, the list's style, column heads and
//                               rows (KEY.row.N = answer|time|share, read
//                               with the list view's own messages)
//   wait-focus KEY ID MS        until control ID of the summary has the focus
//   wait-no-summary KEY MS      until no summary window shows
//   click-summary ID            real left click on a control of the summary
//   wait-dialog KEY MS TITLE    until a dialog window titled TITLE shows;
//                               KEY.rect, KEY.text (its static texts, "|")
//   wait-no-dialog KEY MS TITLE until no dialog titled TITLE shows
#include <windows.h>
#include <commctrl.h>
#include <tlhelp32.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "identity.h"
#include "resource.h"

namespace {

const char* const kMainClass = kWindowClass;
const char* const kMainTitle = kWindowTitle;
const char* const kPromptClass = "#32770";
const wchar_t* const kPromptTitle = L"Vek";
const int kAnswerId = IDC_ANSWER;
const int kLogoId = IDC_LOGO;
const int kQuestionId = 65535;  // the question label has no id of its own
const int kLiveIds[] = {IDC_LOG_THIS, IDC_DONT_LOG, IDC_STOP, kAnswerId};
const int kControlIds[] = {kQuestionId, kAnswerId, IDC_LOG_THIS, IDC_DONT_LOG,
                           IDC_STOP,    IDC_HOME_LINK, kLogoId, IDC_AWAY, IDC_NOT_AWAY};
const int kPollMs = 10;
const UINT kCrossProcessTimeoutMs = 2000;

DWORD g_promptSeenAt = 0;  // tick count of the last successful wait-prompt

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), &out[0], n, nullptr, nullptr);
  return out;
}

std::wstring Wide(const std::string& text) {
  if (text.empty()) return std::wstring();
  int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), (int)text.size(), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), (int)text.size(), &out[0], n);
  return out;
}

// Values go on one line each; control characters would break that.
std::string Escaped(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20) { char buf[8]; snprintf(buf, sizeof buf, "\\x%02x", c); out += buf; }
    else out += (char)c;
  }
  return out;
}

std::string Unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) { out += text[i]; continue; }
    char c = text[++i];
    out += c == 'r' ? '\r' : c == 'n' ? '\n' : c == 't' ? '\t' : c;
  }
  return out;
}

void Put(const std::string& key, const std::string& value) {
  printf("%s=%s\n", key.c_str(), Escaped(value).c_str());
  fflush(stdout);
}

void Put(const std::string& key, long long value) { Put(key, std::to_string(value)); }

std::string Hex(unsigned long value) {
  char buf[16];
  snprintf(buf, sizeof buf, "0x%08lX", value);
  return buf;
}

std::string RectText(const RECT& r) {
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
         std::to_string(r.bottom);
}

[[noreturn]] void Fail(const std::string& message) {
  Put("error", message);
  exit(1);
}

// GetWindowText does not reach into another process's combo box or edit;
// WM_GETTEXT sent with a timeout does, and never hangs the driver.
// The reply's count is not trusted: for an icon static, whose title is a
// resource number, it is not the length of what was copied.
std::wstring TextOf(HWND hwnd) {
  const int kSize = 1024;
  wchar_t buf[kSize] = L"";
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, kSize, (LPARAM)buf, SMTO_ABORTIFHUNG, kCrossProcessTimeoutMs, &got))
    return L"";
  buf[kSize - 1] = L'\0';
  return std::wstring(buf, wcsnlen(buf, kSize));
}

std::string ClassOf(HWND hwnd) {
  char buf[256] = "";
  GetClassNameA(hwnd, buf, sizeof buf);
  return buf;
}

LRESULT SendTimeout(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(hwnd, msg, wp, lp, SMTO_ABORTIFHUNG, kCrossProcessTimeoutMs, &result);
  return (LRESULT)result;
}

HWND FindMain() { return FindWindowA(kMainClass, kMainTitle); }

struct PromptSearch {
  std::vector<HWND> found;
};

BOOL CALLBACK CollectPrompt(HWND hwnd, LPARAM lp) {
  auto* search = (PromptSearch*)lp;
  if (ClassOf(hwnd) == kPromptClass && IsWindowVisible(hwnd)) {
    wchar_t title[64] = L"";
    GetWindowTextW(hwnd, title, 64);
    if (wcscmp(title, kPromptTitle) == 0) search->found.push_back(hwnd);
  }
  return TRUE;
}

std::vector<HWND> VisiblePrompts() {
  PromptSearch search;
  EnumWindows(CollectPrompt, (LPARAM)&search);
  return search.found;
}

HWND AnswerEdit(HWND prompt) {
  HWND combo = GetDlgItem(prompt, kAnswerId);
  return combo ? FindWindowExA(combo, nullptr, "Edit", nullptr) : nullptr;
}

// FindWindow can see the dialog before its controls exist.
bool PromptComplete(HWND prompt) {
  for (int id : kLiveIds)
    if (!GetDlgItem(prompt, id)) return false;
  return AnswerEdit(prompt) != nullptr;
}

HWND CurrentPrompt() {
  std::vector<HWND> prompts = VisiblePrompts();
  for (HWND p : prompts)
    if (PromptComplete(p)) return p;
  return nullptr;
}

HWND RequirePrompt() {
  HWND prompt = CurrentPrompt();
  if (!prompt) Fail("no prompt is open");
  return prompt;
}

bool AllLive(HWND prompt) {
  for (int id : kLiveIds)
    if (!IsWindowEnabled(GetDlgItem(prompt, id))) return false;
  return true;
}

HWND VisibleMenu() {
  HWND w = nullptr;
  while ((w = FindWindowExA(nullptr, w, "#32768", nullptr)))
    if (IsWindowVisible(w)) return w;
  return nullptr;
}

// The menu window tells its menu (MN_GETHMENU); the menu's items are then
// read like any other menu's.
void DumpMenu(const std::string& key, HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  Put(key + ".rect", RectText(r));
  HMENU menu = (HMENU)SendTimeout(window, MN_GETHMENU, 0, 0);
  int count = menu ? GetMenuItemCount(menu) : -1;
  Put(key + ".count", count);
  for (int i = 0; i < count; ++i) {
    const std::string item = key + ".item." + std::to_string(i);
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
    wchar_t text[256] = L"";
    info.dwTypeData = text;
    info.cch = 256;
    if (!GetMenuItemInfoW(menu, i, TRUE, &info)) {
      Put(item + ".text", "?");
      continue;
    }
    Put(item + ".text", (info.fType & MFT_SEPARATOR) ? std::string("-") : Utf8(text));
    Put(item + ".checked", (info.fState & MFS_CHECKED) ? 1 : 0);
    Put(item + ".grayed", (info.fState & MFS_GRAYED) ? 1 : 0);
    Put(item + ".default", (info.fState & MFS_DEFAULT) ? 1 : 0);
    RECT ir;
    if (GetMenuItemRect(nullptr, menu, i, &ir)) Put(item + ".rect", RectText(ir));
  }
}

template <typename Pred>
bool WaitFor(DWORD ms, Pred pred) {
  DWORD start = GetTickCount();
  for (;;) {
    if (pred()) return true;
    if (GetTickCount() - start >= ms) return false;
    Sleep(kPollMs);
  }
}

const char* Any(const std::string& s) { return s == "-" ? nullptr : s.c_str(); }

std::string ControlText(HWND prompt, int id) {
  HWND ctl = GetDlgItem(prompt, id);
  return ctl ? Utf8(TextOf(ctl)) : std::string();
}

// The control that has the keyboard focus in the prompt's thread, named by
// its dialog id (the combo's edit counts as the combo).
std::string FocusName(HWND prompt) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(prompt, nullptr), &info) || !info.hwndFocus) return "none";
  HWND focus = info.hwndFocus;
  if (focus == prompt) return "dialog";
  HWND combo = GetDlgItem(prompt, kAnswerId);
  if (focus == combo || GetParent(focus) == combo) return std::to_string(kAnswerId);
  if (GetParent(focus) == prompt) return std::to_string(GetDlgCtrlID(focus));
  return "other:" + ClassOf(focus);
}

void DumpPrompt(const std::string& key, HWND prompt) {
  Put(key + ".hwnd", Hex((unsigned long)(ULONG_PTR)prompt));
  wchar_t title[256] = L"";
  GetWindowTextW(prompt, title, 256);
  Put(key + ".caption", Utf8(title));
  Put(key + ".class", ClassOf(prompt));
  LONG style = GetWindowLongA(prompt, GWL_STYLE);
  LONG exStyle = GetWindowLongA(prompt, GWL_EXSTYLE);
  Put(key + ".style", Hex(style));
  Put(key + ".exstyle", Hex(exStyle));
  Put(key + ".topmost", (exStyle & WS_EX_TOPMOST) ? 1 : 0);
  Put(key + ".visible", IsWindowVisible(prompt) ? 1 : 0);
  Put(key + ".foreground", GetForegroundWindow() == prompt ? 1 : 0);
  RECT r;
  GetWindowRect(prompt, &r);
  Put(key + ".rect", RectText(r));
  GetClientRect(prompt, &r);
  Put(key + ".client", RectText(r));
  POINT origin = {0, 0};
  ClientToScreen(prompt, &origin);
  Put(key + ".client_origin", std::to_string(origin.x) + " " + std::to_string(origin.y));
  for (int id : kControlIds) {
    HWND ctl = GetDlgItem(prompt, id);
    std::string k = key + ".ctl." + std::to_string(id);
    Put(k, ctl ? 1 : 0);
    if (!ctl) continue;
    Put(k + ".class", ClassOf(ctl));
    Put(k + ".style", Hex(GetWindowLongA(ctl, GWL_STYLE)));
    Put(k + ".enabled", IsWindowEnabled(ctl) ? 1 : 0);
    Put(k + ".visible", IsWindowVisible(ctl) ? 1 : 0);
    if (id != kAnswerId && id != kLogoId) Put(k + ".text", Utf8(TextOf(ctl)));
    GetWindowRect(ctl, &r);
    MapWindowPoints(nullptr, prompt, (POINT*)&r, 2);
    Put(k + ".rect", RectText(r));
  }
  HWND combo = GetDlgItem(prompt, kAnswerId);
  if (combo) {
    Put(key + ".combo.text", Utf8(TextOf(combo)));
    LRESULT count = SendTimeout(combo, CB_GETCOUNT, 0, 0);
    Put(key + ".combo.count", count);
    for (LRESULT i = 0; i < count; ++i) {
      // Only the wide message copies the whole entry across processes.
      wchar_t item[512] = L"";
      LRESULT len = SendTimeout(combo, CB_GETLBTEXTLEN, i, 0);
      if (len >= 0 && len < 512) SendTimeout(combo, CB_GETLBTEXT, i, (LPARAM)item);
      Put(key + ".combo.item." + std::to_string(i), Utf8(item));
    }
    DWORD start = 0, end = 0;
    SendTimeout(combo, CB_GETEDITSEL, (WPARAM)&start, (LPARAM)&end);
    Put(key + ".combo.sel", std::to_string(start) + " " + std::to_string(end));
    Put(key + ".combo.dropped", SendTimeout(combo, CB_GETDROPPEDSTATE, 0, 0) ? 1 : 0);
  }
  Put(key + ".focus", FocusName(prompt));
}

// Real input arrives like the user's: through the system's input queue to
// the foreground window and the focus, not to a window we choose.
void SendKey(WORD vk, bool up) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = (WORD)MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &in, sizeof in);
}

void PressKey(WORD vk, WORD modifier = 0) {
  if (modifier) SendKey(modifier, false);
  SendKey(vk, false);
  Sleep(15);
  SendKey(vk, true);
  if (modifier) SendKey(modifier, true);
  Sleep(30);
}

void TypeText(const std::wstring& text) {
  for (wchar_t c : text) {
    SHORT scan = VkKeyScanW(c);
    if (scan == -1) Fail("no key for a character");
    PressKey(LOBYTE(scan), (HIBYTE(scan) & 1) ? VK_SHIFT : 0);
  }
}

WORD KeyCode(const std::string& name) {
  static const struct { const char* name; WORD vk; } kKeys[] = {
      {"BACK", VK_BACK}, {"RETURN", VK_RETURN}, {"ESCAPE", VK_ESCAPE}, {"TAB", VK_TAB},
      {"SPACE", VK_SPACE}, {"DOWN", VK_DOWN}, {"UP", VK_UP}, {"END", VK_END},
      {"HOME", VK_HOME}, {"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT}, {"DELETE", VK_DELETE},
      {"F4", VK_F4},
  };
  for (const auto& k : kKeys)
    if (name == k.name) return k.vk;
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return (WORD)name[0];
  char* end = nullptr;
  unsigned long code = strtoul(name.c_str(), &end, 16);
  if (!*end && code > 0 && code < 256) return (WORD)code;
  Fail("unknown key " + name);
}

// Wine moves the X pointer along with the cursor, and a late pointer event
// of an earlier move can put the cursor back; press the button only once
// the cursor really rests on the target, or the click lands elsewhere.
void MoveTo(int x, int y) {
  int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dx = (x * 65535 + (w - 1) / 2) / (w - 1);
  in.mi.dy = (y * 65535 + (h - 1) / 2) / (h - 1);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  int steady = 0;
  for (int i = 0; i < 100 && steady < 5; ++i) {
    if (i % 10 == 0) SendInput(1, &in, sizeof in);
    Sleep(10);
    POINT p;
    GetCursorPos(&p);
    steady = (p.x == x && p.y == y) ? steady + 1 : 0;
  }
  if (steady < 5) Fail("the cursor does not stay at " + std::to_string(x) + "," + std::to_string(y));
}

void ClickAt(int x, int y, bool right = false) {
  MoveTo(x, y);
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
  SendInput(1, &in, sizeof in);
  Sleep(40);
  in.mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
  SendInput(1, &in, sizeof in);
  Sleep(40);
}

// Wine's taskbar paints the notification icons itself, right-aligned in
// slots of 20 x 20 pixels, and gives no window or query per icon. With our
// icon the only one, it fills the rightmost slot; what it shows is read
// from the screen's pixels there.
struct TrayLook {
  bool taskbar;
  RECT slot;
  int painted;  // pixels that differ from the taskbar's background
  int blue;     // clearly blue pixels: the normal stopwatch has them, the grey one not
  int red;      // clearly red pixels: only the paused one's pause sign
};

const int kTraySlot = 20;

// The taskbar shows only while it has something to show, so a hidden one
// means no icon.
TrayLook LookAtTray() {
  TrayLook look = {};
  HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
  if (!tray) return look;
  look.taskbar = true;
  if (!IsWindowVisible(tray)) return look;
  RECT r;
  GetWindowRect(tray, &r);
  look.slot = {r.right - kTraySlot, r.top, r.right, r.top + kTraySlot};
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = kTraySlot;
  bi.bmiHeader.biHeight = -kTraySlot;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, kTraySlot, kTraySlot, screen, look.slot.left, look.slot.top, SRCCOPY);
  GdiFlush();
  const DWORD* px = (const DWORD*)bits;
  DWORD background = px[0] & 0xFFFFFF;  // the slot's corner is border, not icon
  for (int i = 0; i < kTraySlot * kTraySlot; ++i) {
    DWORD c = px[i] & 0xFFFFFF;
    int b = c & 0xFF, g = (c >> 8) & 0xFF, red = (c >> 16) & 0xFF;
    if (c != background) ++look.painted;
    if (b > red + 64 && b > g + 64) ++look.blue;
    if (red > b + 64 && red > g + 64) ++look.red;
  }
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return look;
}

std::string TrayState(const TrayLook& look) {
  if (!look.taskbar) return "no-taskbar";
  if (look.painted == 0) return "none";
  if (look.red > 0) return "paused";
  return look.blue > 0 ? "normal" : "grey";
}

void DumpTray(const std::string& key, const TrayLook& look) {
  Put(key, TrayState(look));
  Put(key + ".slot", RectText(look.slot));
  Put(key + ".painted", look.painted);
  Put(key + ".blue", look.blue);
  Put(key + ".red", look.red);
}

struct EnumState {
  std::string key;
  int count;
};

BOOL CALLBACK PrintChild(HWND hwnd, LPARAM lp) {
  auto* s = (EnumState*)lp;
  RECT r;
  GetWindowRect(hwnd, &r);
  Put(s->key + "." + std::to_string(s->count++),
      "child " + Hex((unsigned long)(ULONG_PTR)hwnd) + " parent " + Hex((unsigned long)(ULONG_PTR)GetParent(hwnd)) +
          " class " + ClassOf(hwnd) + " id " + std::to_string(GetDlgCtrlID(hwnd)) + " visible " +
          std::to_string(IsWindowVisible(hwnd) ? 1 : 0) + " rect " + RectText(r) + " text " + Utf8(TextOf(hwnd)));
  return TRUE;
}

BOOL CALLBACK PrintTop(HWND hwnd, LPARAM lp) {
  auto* s = (EnumState*)lp;
  RECT r;
  GetWindowRect(hwnd, &r);
  wchar_t title[256] = L"";
  GetWindowTextW(hwnd, title, 256);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  Put(s->key + "." + std::to_string(s->count++),
      "top " + Hex((unsigned long)(ULONG_PTR)hwnd) + " pid " + std::to_string(pid) + " class " + ClassOf(hwnd) +
          " visible " + std::to_string(IsWindowVisible(hwnd) ? 1 : 0) + " exstyle " +
          Hex(GetWindowLongA(hwnd, GWL_EXSTYLE)) + " rect " + RectText(r) + " title " + Utf8(title));
  EnumChildWindows(hwnd, PrintChild, lp);
  return TRUE;
}

// The dialog manager's own rule: average width of the alphabet and the
// height of the dialog font.
void DumpFontUnits(const std::string& key) {
  HDC dc = GetDC(nullptr);
  HFONT font = CreateFontA(-MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA tm;
  GetTextMetricsA(dc, &tm);
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE size;
  GetTextExtentPoint32A(dc, alphabet, 52, &size);
  Put(key + ".x", (size.cx / 26 + 1) / 2);
  Put(key + ".y", tm.tmHeight);
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
}

struct ComboState {
  std::string text;
  DWORD start, end;
};

ComboState ReadCombo(HWND prompt) {
  ComboState state = {};
  HWND combo = GetDlgItem(prompt, kAnswerId);
  state.text = Utf8(TextOf(combo));
  SendTimeout(combo, CB_GETEDITSEL, (WPARAM)&state.start, (LPARAM)&state.end);
  return state;
}

void PutCombo(const std::string& key, const ComboState& state) {
  Put(key, state.text);
  Put(key + ".sel", std::to_string(state.start) + " " + std::to_string(state.end));
}

// The drop-down list of a combo box is a top-level window of its own.
HWND VisibleDropList() {
  HWND list = nullptr;
  while ((list = FindWindowExA(nullptr, list, "ComboLBox", nullptr)))
    if (IsWindowVisible(list)) return list;
  return nullptr;
}

// Picks a list entry the way a user does: a click on the drop-down arrow,
// then one on the entry.
void PickEntry(const std::string& key, HWND prompt, int index) {
  HWND combo = GetDlgItem(prompt, kAnswerId);
  RECT r;
  GetWindowRect(combo, &r);
  int arrow = GetSystemMetrics(SM_CXVSCROLL);
  ClickAt(r.right - arrow / 2 - 1, (r.top + r.bottom) / 2);
  HWND list = nullptr;
  if (!WaitFor(3000, [&] { return (list = VisibleDropList()) != nullptr; })) Fail("the list does not drop down");
  // Only a dropped list with more entries than fit shows its scroll bar.
  Put(key + ".list.style", Hex(GetWindowLongA(list, GWL_STYLE)));
  int itemHeight = (int)SendTimeout(list, LB_GETITEMHEIGHT, 0, 0);
  POINT p = {8, itemHeight * index + itemHeight / 2};
  ClientToScreen(list, &p);
  ClickAt(p.x, p.y);
  if (!WaitFor(3000, [] { return VisibleDropList() == nullptr; })) Fail("the list stays down");
}

// Wine's tray shows the icon's tooltip in a window of its own while the
// mouse rests on the icon.
std::string TrayTip() {
  TrayLook look = LookAtTray();
  if (!look.taskbar) return std::string();
  MoveTo((look.slot.left + look.slot.right) / 2, (look.slot.top + look.slot.bottom) / 2);
  std::string tip;
  WaitFor(5000, [&] {
    HWND t = nullptr;
    while ((t = FindWindowExA(nullptr, t, "tooltips_class32", nullptr)))
      if (IsWindowVisible(t)) {
        tip = Utf8(TextOf(t));
        if (!tip.empty()) return true;
      }
    return false;
  });
  return tip;
}

int CountProcesses(const std::string& exeName) {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  int n = 0;
  for (BOOL ok = Process32First(snap, &entry); ok; ok = Process32Next(snap, &entry))
    if (lstrcmpiA(entry.szExeFile, exeName.c_str()) == 0) ++n;
  CloseHandle(snap);
  return n;
}

// ---------------------------------------------------------------- the summary

const int kSummaryIds[] = {IDC_SUM_TODAY, IDC_SUM_WEEK, IDC_SUM_LIST, IDC_SUM_TRACKED,
                           IDC_SUM_REPORT, IDCANCEL};

bool IsSummary(HWND hwnd) {
  if (ClassOf(hwnd) != kPromptClass || !IsWindowVisible(hwnd)) return false;
  for (int id : kSummaryIds)
    if (!GetDlgItem(hwnd, id)) return false;
  return ClassOf(GetDlgItem(hwnd, IDC_SUM_LIST)) == "SysListView32";
}

BOOL CALLBACK CollectSummary(HWND hwnd, LPARAM lp) {
  if (IsSummary(hwnd)) ((std::vector<HWND>*)lp)->push_back(hwnd);
  return TRUE;
}

std::vector<HWND> VisibleSummaries() {
  std::vector<HWND> found;
  EnumWindows(CollectSummary, (LPARAM)&found);
  return found;
}

HWND CurrentSummary() {
  std::vector<HWND> found = VisibleSummaries();
  return found.empty() ? nullptr : found[0];
}

// The list view's messages take pointers to structures and buffers in the
// list's own process: they are placed there, and read back from there.
class RemoteBuffer {
 public:
  explicit RemoteBuffer(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process_) Fail("cannot open the program's process");
    base_ = (char*)VirtualAllocEx(process_, nullptr, kSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!base_) Fail("cannot place a buffer in the program's process");
  }
  ~RemoteBuffer() {
    VirtualFreeEx(process_, base_, 0, MEM_RELEASE);
    CloseHandle(process_);
  }
  static const size_t kSize = 8192;
  static const size_t kTextAt = 1024;  // structures before, text after
  static const int kTextChars = (int)((kSize - kTextAt) / sizeof(wchar_t));
  char* At(size_t offset) const { return base_ + offset; }
  void Write(size_t offset, const void* data, size_t size) {
    if (!WriteProcessMemory(process_, base_ + offset, data, size, nullptr)) Fail("WriteProcessMemory failed");
  }
  void Read(size_t offset, void* data, size_t size) {
    if (!ReadProcessMemory(process_, base_ + offset, data, size, nullptr)) Fail("ReadProcessMemory failed");
  }
  std::wstring Text() {
    std::vector<wchar_t> text(kTextChars + 1, L'\0');
    Read(kTextAt, text.data(), kTextChars * sizeof(wchar_t));
    return std::wstring(text.data());
  }

 private:
  HANDLE process_ = nullptr;
  char* base_ = nullptr;
};

std::wstring ListCell(RemoteBuffer& remote, HWND list, int row, int column) {
  LVITEMW item = {};
  item.iSubItem = column;
  item.pszText = (LPWSTR)remote.At(RemoteBuffer::kTextAt);
  item.cchTextMax = RemoteBuffer::kTextChars;
  wchar_t none = L'\0';
  remote.Write(RemoteBuffer::kTextAt, &none, sizeof none);
  remote.Write(0, &item, sizeof item);
  SendTimeout(list, LVM_GETITEMTEXTW, row, (LPARAM)remote.At(0));
  return remote.Text();
}

std::wstring ColumnHead(RemoteBuffer& remote, HWND list, int column, bool* exists) {
  LVCOLUMNW head = {};
  head.mask = LVCF_TEXT;
  head.pszText = (LPWSTR)remote.At(RemoteBuffer::kTextAt);
  head.cchTextMax = RemoteBuffer::kTextChars;
  remote.Write(0, &head, sizeof head);
  *exists = SendTimeout(list, LVM_GETCOLUMNW, column, (LPARAM)remote.At(0)) != 0;
  return *exists ? remote.Text() : std::wstring();
}

// The control with the keyboard focus in the window's thread, by its id.
std::string SummaryFocus(HWND window) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndFocus) return "none";
  if (info.hwndFocus == window) return "dialog";
  if (GetParent(info.hwndFocus) == window) return std::to_string(GetDlgCtrlID(info.hwndFocus));
  return "other:" + ClassOf(info.hwndFocus);
}

void DumpSummary(const std::string& key, HWND window) {
  wchar_t title[256] = L"";
  GetWindowTextW(window, title, 256);
  Put(key + ".caption", Utf8(title));
  RECT r;
  GetWindowRect(window, &r);
  Put(key + ".rect", RectText(r));
  Put(key + ".foreground", GetForegroundWindow() == window ? 1 : 0);
  Put(key + ".owner", GetWindow(window, GW_OWNER) ? 1 : 0);
  Put(key + ".exstyle", Hex(GetWindowLongA(window, GWL_EXSTYLE)));
  for (int id : kSummaryIds) {
    HWND ctl = GetDlgItem(window, id);
    std::string k = key + ".ctl." + std::to_string(id);
    Put(k + ".text", Utf8(TextOf(ctl)));
    Put(k + ".style", Hex(GetWindowLongA(ctl, GWL_STYLE)));
    Put(k + ".visible", IsWindowVisible(ctl) ? 1 : 0);
    Put(k + ".enabled", IsWindowEnabled(ctl) ? 1 : 0);
    if (id == IDC_SUM_TODAY || id == IDC_SUM_WEEK) Put(k + ".checked", SendTimeout(ctl, BM_GETCHECK, 0, 0));
  }
  // What a screen reader names the list by: the label just before it.
  HWND list = GetDlgItem(window, IDC_SUM_LIST);
  HWND label = GetWindow(list, GW_HWNDPREV);
  Put(key + ".list.label", label ? Utf8(TextOf(label)) : std::string());
  Put(key + ".focus", SummaryFocus(window));
  RemoteBuffer remote(list);
  std::string heads;
  for (int column = 0; column < 8; ++column) {
    bool exists = false;
    std::wstring head = ColumnHead(remote, list, column, &exists);
    if (!exists) break;
    heads += (column ? "|" : "") + Utf8(head);
  }
  Put(key + ".list.columns", heads);
  int count = (int)SendTimeout(list, LVM_GETITEMCOUNT, 0, 0);
  Put(key + ".list.count", count);
  Put(key + ".list.selected", (long long)SendTimeout(list, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED));
  for (int row = 0; row < count; ++row) {
    std::string text;
    for (int column = 0; column < 3; ++column)
      text += (column ? "|" : "") + Utf8(ListCell(remote, list, row, column));
    Put(key + ".row." + std::to_string(row), text);
  }
}

std::vector<std::string> Split(const std::string& line, size_t maxParts) {
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos < line.size() && parts.size() + 1 < maxParts) {
    size_t space = line.find(' ', pos);
    if (space == std::string::npos) break;
    parts.push_back(line.substr(pos, space - pos));
    pos = space + 1;
  }
  if (pos <= line.size()) parts.push_back(line.substr(pos));
  return parts;
}

int Int(const std::string& text) { return (int)strtol(text.c_str(), nullptr, 0); }

void Need(const std::vector<std::string>& args, size_t n, const std::string& usage) {
  if (args.size() < n) Fail("usage: " + usage);
}

void Run(const std::string& line) {
  std::vector<std::string> a = Split(line, 3);
  const std::string cmd = a[0];  // a copy: some commands split the line again
  if (cmd.empty() || cmd[0] == '#') return;

  if (cmd == "ready") {
    Put("ready", 1);
  } else if (cmd == "beep") {
    MessageBeep(0xFFFFFFFF);
  } else if (cmd == "sleep") {
    Need(a, 2, "sleep MS");
    Sleep(Int(a[1]));
  } else if (cmd == "clock") {
    Need(a, 2, "clock KEY");
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    ULONGLONG t = ((ULONGLONG)ft.dwHighDateTime << 32 | ft.dwLowDateTime) / 10000 - 11644473600000ULL;
    char buf[32];
    snprintf(buf, sizeof buf, "%llu.%03llu", t / 1000, t % 1000);
    Put(a[1], buf);
  } else if (cmd == "window" || cmd == "wait-window" || cmd == "wait-gone") {
    a = Split(line, 5);
    Need(a, cmd == "window" ? 4 : 5, cmd + " KEY CLASS TITLE [MS]");
    std::string cls = a[2], title = a[3];
    auto exists = [&] { return FindWindowA(Any(cls), Any(title)) != nullptr; };
    if (cmd == "window") {
      HWND hwnd = FindWindowA(Any(cls), Any(title));
      Put(a[1], hwnd ? 1 : 0);
      if (hwnd) Put(a[1] + ".visible", IsWindowVisible(hwnd) ? 1 : 0);
    } else if (cmd == "wait-window") {
      if (!WaitFor(Int(a[4]), exists)) Fail(a[1] + ": no window " + cls + " " + title);
      Put(a[1], 1);
    } else {
      if (!WaitFor(Int(a[4]), [&] { return !exists(); })) Fail(a[1] + ": window " + cls + " " + title + " stays");
      Put(a[1], 0);
    }
  } else if (cmd == "wait-prompt") {
    Need(a, 3, "wait-prompt KEY MS");
    DWORD start = GetTickCount();
    if (!WaitFor(Int(a[2]), [] { return CurrentPrompt() != nullptr; })) Fail(a[1] + ": no prompt");
    g_promptSeenAt = GetTickCount();
    Put(a[1], 1);
    Put(a[1] + ".ms", (long long)(g_promptSeenAt - start));
  } else if (cmd == "wait-no-prompt") {
    Need(a, 3, "wait-no-prompt KEY MS");
    if (!WaitFor(Int(a[2]), [] { return VisiblePrompts().empty(); })) Fail(a[1] + ": the prompt stays open");
    Put(a[1], 0);
  } else if (cmd == "prompts") {
    Need(a, 2, "prompts KEY");
    Put(a[1], (long long)VisiblePrompts().size());
  } else if (cmd == "prompt") {
    Need(a, 2, "prompt KEY");
    DumpPrompt(a[1], RequirePrompt());
    // How long since wait-prompt saw it: a check of the guard's disabled
    // phase means something only while that phase can still be running.
    if (g_promptSeenAt) Put(a[1] + ".age", (long long)(GetTickCount() - g_promptSeenAt));
  } else if (cmd == "wait-enabled") {
    Need(a, 3, "wait-enabled KEY MS");
    HWND prompt = RequirePrompt();
    DWORD from = g_promptSeenAt ? g_promptSeenAt : GetTickCount();
    if (!WaitFor(Int(a[2]), [&] { return AllLive(prompt); })) Fail(a[1] + ": the controls stay disabled");
    Put(a[1], 1);
    Put(a[1] + ".ms", (long long)(GetTickCount() - from));
  } else if (cmd == "wait-text") {
    a = Split(line, 5);
    Need(a, 4, "wait-text KEY ID MS [TEXT]");
    HWND prompt = RequirePrompt();
    int id = Int(a[2]);
    std::string want = a.size() > 4 ? a[4] : std::string();
    bool ok = WaitFor(Int(a[3]), [&] { return ControlText(prompt, id) == want; });
    Put(a[1], ControlText(prompt, id));
    if (!ok) Fail(a[1] + ": text stays other than " + want);
  } else if (cmd == "wait-filled") {
    a = Split(line, 4);
    Need(a, 4, "wait-filled KEY ID MS");
    HWND prompt = RequirePrompt();
    int id = Int(a[2]);
    bool ok = WaitFor(Int(a[3]), [&] { return !ControlText(prompt, id).empty(); });
    Put(a[1], ControlText(prompt, id));
    if (!ok) Fail(a[1] + ": control stays empty");
  } else if (cmd == "combo") {
    Need(a, 2, "combo KEY");
    PutCombo(a[1], ReadCombo(RequirePrompt()));
  } else if (cmd == "wait-combo") {
    // Typed keys are handled asynchronously: wait for the expected state,
    // then make sure it stays (no late change undoes it).
    a = Split(line, 6);
    Need(a, 5, "wait-combo KEY MS START END [TEXT]");
    HWND prompt = RequirePrompt();
    std::string want = a.size() > 5 ? a[5] : std::string();
    DWORD start = (DWORD)Int(a[3]), end = (DWORD)Int(a[4]);
    ComboState state = {};
    auto matches = [&] {
      state = ReadCombo(prompt);
      return state.text == want && state.start == start && state.end == end;
    };
    bool ok = WaitFor(Int(a[2]), matches);
    if (ok) {
      Sleep(200);
      ok = matches();
    }
    PutCombo(a[1], state);
  } else if (cmd == "pick") {
    Need(a, 3, "pick KEY INDEX");
    PickEntry(a[1], RequirePrompt(), Int(a[2]));
  } else if (cmd == "tray-tip") {
    Need(a, 2, "tray-tip KEY");
    Put(a[1], TrayTip());
  } else if (cmd == "procs") {
    Need(a, 3, "procs KEY EXE");
    Put(a[1], CountProcesses(a[2]));
  } else if (cmd == "type") {
    Need(a, 2, "type TEXT");
    TypeText(Wide(line.substr(5)));
  } else if (cmd == "key") {
    a = Split(line, 100);
    for (size_t i = 1; i < a.size(); ++i) {
      std::string name = a[i];
      WORD modifier = 0;
      if (name.compare(0, 6, "SHIFT+") == 0) modifier = VK_SHIFT, name = name.substr(6);
      if (name.compare(0, 5, "CTRL+") == 0) modifier = VK_CONTROL, name = name.substr(5);
      if (name.compare(0, 4, "ALT+") == 0) modifier = VK_MENU, name = name.substr(4);
      PressKey(KeyCode(name), modifier);
    }
  } else if (cmd == "clip" || cmd == "clip-times") {
    // The clipboard, for a paste with CTRL+V; \r, \n and \\ are escapes.
    // clip-times N TEXT puts TEXT there N times over (a paste longer than a
    // command line).
    Need(a, cmd == "clip" ? 2 : 3, "clip TEXT | clip-times N TEXT");
    std::wstring text;
    if (cmd == "clip") {
      text = Wide(Unescaped(line.substr(5)));
    } else {
      std::wstring piece = Wide(Unescaped(a[2]));
      for (int n = Int(a[1]); n > 0; --n) text += piece;
    }
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    memcpy(GlobalLock(mem), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(mem);
    if (!OpenClipboard(nullptr)) Fail("clipboard busy");
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, mem);
    CloseClipboard();
  } else if (cmd == "char") {
    Need(a, 2, "char TEXT");
    HWND edit = AnswerEdit(RequirePrompt());
    for (wchar_t c : Wide(line.substr(5))) SendTimeout(edit, WM_CHAR, c, 1);
  } else if (cmd == "click-ctl") {
    Need(a, 2, "click-ctl ID");
    HWND ctl = GetDlgItem(RequirePrompt(), Int(a[1]));
    if (!ctl) Fail("no control " + a[1]);
    RECT r;
    GetWindowRect(ctl, &r);
    ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  } else if (cmd == "close-main") {
    HWND main = FindMain();
    if (!main) Fail("no hidden window");
    PostMessageA(main, WM_CLOSE, 0, 0);
  } else if (cmd == "post-main") {
    Need(a, 3, "post-main MSG WPARAM");
    HWND main = FindMain();
    if (!main) Fail("no hidden window");
    PostMessageA(main, (UINT)strtoul(a[1].c_str(), nullptr, 0), (WPARAM)strtoul(a[2].c_str(), nullptr, 0), 0);
  } else if (cmd == "hold-hotkey") {
    a = Split(line, 5);
    Need(a, 5, "hold-hotkey KEY MODS VK MS");
    BOOL held = RegisterHotKey(nullptr, 1, (UINT)strtoul(a[2].c_str(), nullptr, 0),
                               (UINT)strtoul(a[3].c_str(), nullptr, 0));
    Put(a[1], held ? 1 : 0);
    fflush(stdout);
    if (!held) Fail("the hotkey cannot be held");
    // The key comes here while it is held: each press is told as fired=N,
    // so a scenario can wait for the press to have landed with us.
    int fired = 0;
    DWORD end = GetTickCount() + (DWORD)Int(a[4]);
    for (DWORD now = GetTickCount(); (LONG)(end - now) > 0; now = GetTickCount()) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_HOTKEY) {
          Put("fired", ++fired);
          fflush(stdout);
        }
      }
    }
    UnregisterHotKey(nullptr, 1);
  } else if (cmd == "tray") {
    Need(a, 2, "tray KEY");
    DumpTray(a[1], LookAtTray());
  } else if (cmd == "wait-tray") {
    a = Split(line, 4);
    Need(a, 4, "wait-tray KEY STATE MS");
    TrayLook look = {};
    auto matches = [&] {
      look = LookAtTray();
      std::string state = TrayState(look);
      return a[2] == "any" ? state == "normal" || state == "grey" || state == "paused"
                           : state == a[2];
    };
    bool ok = WaitFor(Int(a[3]), matches);
    DumpTray(a[1], look);
    if (!ok) Fail(a[1] + ": the tray icon does not become " + a[2]);
  } else if (cmd == "click-tray" || cmd == "right-click-tray") {
    // Two clicks on the icon within the double-click time make a
    // double-click, which opens nothing; this is meant as a click of its own.
    Sleep(GetDoubleClickTime() + 50);
    TrayLook look = LookAtTray();
    if (!look.taskbar) Fail("no taskbar");
    ClickAt((look.slot.left + look.slot.right) / 2, (look.slot.top + look.slot.bottom) / 2,
            cmd == "right-click-tray");
  } else if (cmd == "foreground") {
    Need(a, 2, "foreground KEY");
    HWND fg = GetForegroundWindow();
    wchar_t title[256] = L"";
    if (fg) GetWindowTextW(fg, title, 256);
    Put(a[1] + ".class", fg ? ClassOf(fg) : std::string());
    Put(a[1] + ".title", Utf8(title));
  } else if (cmd == "locale") {
    Need(a, 2, "locale KEY");
    Put(a[1] + ".acp", GetACP());
    Put(a[1] + ".lcid", GetUserDefaultLCID());
    Put(a[1] + ".ui", GetUserDefaultUILanguage());
  } else if (cmd == "dialogs") {
    // Visible dialog-class windows of any title: a message box shows here.
    Need(a, 2, "dialogs KEY");
    int n = 0;
    HWND w = nullptr;
    while ((w = FindWindowExA(nullptr, w, kPromptClass, nullptr)))
      if (IsWindowVisible(w)) ++n;
    Put(a[1], n);
  } else if (cmd == "menus") {
    Need(a, 2, "menus KEY");
    int n = 0;
    HWND w = nullptr;
    while ((w = FindWindowExA(nullptr, w, "#32768", nullptr)))
      if (IsWindowVisible(w)) ++n;
    Put(a[1], n);
  } else if (cmd == "wait-menu") {
    Need(a, 3, "wait-menu KEY MS");
    if (!WaitFor(Int(a[2]), [] { return VisibleMenu() != nullptr; })) Fail(a[1] + ": no menu");
    DumpMenu(a[1], VisibleMenu());
  } else if (cmd == "wait-no-menu") {
    Need(a, 3, "wait-no-menu KEY MS");
    if (!WaitFor(Int(a[2]), [] { return VisibleMenu() == nullptr; })) Fail(a[1] + ": the menu stays");
    Put(a[1], 0);
  } else if (cmd == "font") {
    Need(a, 2, "font KEY");
    DumpFontUnits(a[1]);
  } else if (cmd == "summaries") {
    Need(a, 2, "summaries KEY");
    Put(a[1], (long long)VisibleSummaries().size());
  } else if (cmd == "wait-summary") {
    a = Split(line, 4);
    Need(a, 3, "wait-summary KEY MS [ID]");
    int checked = a.size() > 3 ? Int(a[3]) : 0;
    HWND window = nullptr;
    // The list is filled in the same message as the button is checked.
    auto shows = [&] {
      window = CurrentSummary();
      if (!window) return false;
      return checked == 0 || SendTimeout(GetDlgItem(window, checked), BM_GETCHECK, 0, 0) == BST_CHECKED;
    };
    bool ok = WaitFor(Int(a[2]), shows);
    if (window) DumpSummary(a[1], window);
    if (!ok) Fail(a[1] + (window ? ": the summary does not show that range" : ": no summary window"));
    Put(a[1], 1);
  } else if (cmd == "summary") {
    Need(a, 2, "summary KEY");
    HWND window = CurrentSummary();
    if (!window) Fail("no summary window");
    DumpSummary(a[1], window);
  } else if (cmd == "wait-focus") {
    a = Split(line, 4);
    Need(a, 4, "wait-focus KEY ID MS");
    HWND window = CurrentSummary();
    if (!window) Fail("no summary window");
    std::string want = a[2];
    bool ok = WaitFor(Int(a[3]), [&] { return SummaryFocus(window) == want; });
    Put(a[1], SummaryFocus(window));
    if (!ok) Fail(a[1] + ": the focus stays away from " + want);
  } else if (cmd == "click-summary") {
    Need(a, 2, "click-summary ID");
    HWND window = CurrentSummary();
    if (!window) Fail("no summary window");
    HWND ctl = GetDlgItem(window, Int(a[1]));
    if (!ctl) Fail("no control " + a[1] + " in the summary");
    RECT r;
    GetWindowRect(ctl, &r);
    // The left part: a radio button's circle and text.
    ClickAt(r.left + 8, (r.top + r.bottom) / 2);
  } else if (cmd == "wait-no-summary") {
    Need(a, 3, "wait-no-summary KEY MS");
    if (!WaitFor(Int(a[2]), [] { return VisibleSummaries().empty(); })) Fail(a[1] + ": the summary stays open");
    Put(a[1], 0);
  } else if (cmd == "wait-dialog" || cmd == "wait-no-dialog") {
    a = Split(line, 4);
    Need(a, 4, cmd + " KEY MS TITLE");
    const std::wstring title = Wide(a[3]);
    HWND dialog = nullptr;
    auto shows = [&] {
      dialog = nullptr;
      while ((dialog = FindWindowExW(nullptr, dialog, L"#32770", title.c_str())))
        if (IsWindowVisible(dialog)) return true;
      return false;
    };
    if (cmd == "wait-no-dialog") {
      if (!WaitFor(Int(a[2]), [&] { return !shows(); })) Fail(a[1] + ": the dialog " + a[3] + " stays");
      Put(a[1], 0);
      return;
    }
    if (!WaitFor(Int(a[2]), shows)) Fail(a[1] + ": no dialog " + a[3]);
    RECT r;
    GetWindowRect(dialog, &r);
    Put(a[1], 1);
    Put(a[1] + ".rect", RectText(r));
    std::string texts;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (ClassOf(c) == "Static") texts += (texts.empty() ? "" : "|") + Utf8(TextOf(c));
    Put(a[1] + ".text", texts);
  } else if (cmd == "enum") {
    Need(a, 2, "enum KEY");
    EnumState s = {a[1], 0};
    EnumWindows(PrintTop, (LPARAM)&s);
  } else {
    Fail("unknown command " + cmd);
  }
}

}  // namespace

int main() {
  // Plain LF line ends: the results are read by shell scripts.
  _setmode(_fileno(stdout), _O_BINARY);
  char line[4096];
  while (fgets(line, sizeof line, stdin)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    Run(text);
  }
  return 0;
}
