#include "summary_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "activity_log.h"
#include "command_line.h"
#include "platform.h"
#include "resource.h"
#include "settings_file.h"
#include "status_line.h"
#include "time_zone.h"

namespace SummaryWindow {
namespace {

constexpr int kTextSize = 256;
// vek-report reads the whole log for its page; a long wait means it hangs.
constexpr DWORD kReportWaitMs = 120000;
const char kReportProgram[] = "vek-report.exe";
const char* const kPageNames[] = {"vek-report-today.html", "vek-report-week.html"};
// Of the list's width, in dialog units: the time and the share; the answer
// takes the rest.
constexpr int kTimeColumnWidth = 44;
constexpr int kShareColumnWidth = 36;

HINSTANCE g_instance = nullptr;
HWND g_window = nullptr;
Summary::Span g_span = Summary::Span::Today;
const PromptScheduler* g_scheduler = nullptr;
// The zone the log's stamps are written in, found at the first reading.
std::unique_ptr<TimeZone::Zone> g_zone;

// A text the list and the labels show, in their wide messages.
struct WideText {
  wchar_t text[kTextSize];
};

// The answers are UTF-8 (at most 79 bytes of the ANSI code page, so a
// few hundred bytes at most); a longer one is cut.
WideText Wide(const std::string& utf8) {
  WideText wide;
  int length = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.text, kTextSize);
  if (length <= 0) wide.text[0] = L'\0';
  wide.text[kTextSize - 1] = L'\0';
  return wide;
}

WideText LoadWide(UINT id) {
  WideText wide;
  if (LoadStringW(g_instance, id, wide.text, kTextSize) <= 0) wide.text[0] = L'\0';
  return wide;
}

HWND List() { return GetDlgItem(g_window, IDC_SUM_LIST); }

int DialogUnitsX(int units) {
  RECT r = {0, 0, units, 0};
  MapDialogRect(g_window, &r);
  return r.right;
}

void AddColumn(HWND list, int index, UINT textId, int format, int width) {
  WideText text = LoadWide(textId);
  LVCOLUMNW column;
  ZeroMemory(&column, sizeof column);
  column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.fmt = format;
  column.cx = width;
  column.pszText = text.text;
  column.iSubItem = index;
  SendMessageW(list, LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&column));
}

void AddColumns() {
  HWND list = List();
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  RECT client;
  GetClientRect(list, &client);
  const int time = DialogUnitsX(kTimeColumnWidth), share = DialogUnitsX(kShareColumnWidth);
  // Room for a scroll bar, so a long week needs no sideways scrolling.
  const int answer = client.right - time - share - GetSystemMetrics(SM_CXVSCROLL);
  AddColumn(list, 0, IDS_SUM_ANSWER, LVCFMT_LEFT, answer);
  AddColumn(list, 1, IDS_SUM_TIME, LVCFMT_RIGHT, time);
  AddColumn(list, 2, IDS_SUM_SHARE, LVCFMT_RIGHT, share);
}

void SetCell(HWND list, int row, int column, WideText text) {
  LVITEMW item;
  ZeroMemory(&item, sizeof item);
  item.iSubItem = column;
  item.pszText = text.text;
  SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

void AddRow(HWND list, int row, const Summary::Row& content) {
  WideText name;
  switch (content.kind) {
    case Summary::Row::Kind::Answer: name = Wide(content.answer); break;
    case Summary::Row::Kind::Unanswered: name = LoadWide(IDS_SUM_UNANSWERED); break;
    case Summary::Row::Kind::NotRunning: name = LoadWide(IDS_SUM_NOT_RUNNING); break;
  }
  LVITEMW item;
  ZeroMemory(&item, sizeof item);
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.pszText = name.text;
  SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  SetCell(list, row, 1, Wide(content.time));
  SetCell(list, row, 2, Wide(content.share));
}

// The first row is the current one, so the arrow keys and a screen reader
// start there.
void SelectFirstRow(HWND list) {
  LVITEMW item;
  ZeroMemory(&item, sizeof item);
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
}

void ShowLine(int id, const wchar_t* text) { SetDlgItemTextW(g_window, id, text); }

Summary::Result ReadLog() {
  Summary::Result result;
  if (g_zone == nullptr) g_zone = TimeZone::MachineZone();
  if (g_zone == nullptr) {
    result.status = Summary::Result::Status::CannotRead;
    return result;
  }
  Summary::Request request = {g_scheduler->Log().Path(), g_span, SystemNow(), g_scheduler->Interval(),
                              g_zone.get()};
  return Summary::Read(request);
}

// The radio buttons show the range. Tab into their group lands on the
// checked one (the dialog manager's rule), the arrow keys move within it.
void ShowSpan() {
  CheckRadioButton(g_window, IDC_SUM_TODAY, IDC_SUM_WEEK,
                   g_span == Summary::Span::Today ? IDC_SUM_TODAY : IDC_SUM_WEEK);
}

void Fill() {
  ShowSpan();
  const Summary::Result result = ReadLog();
  HWND list = List();
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  int row = 0;
  for (const Summary::Row& content : result.rows) AddRow(list, row++, content);
  if (row > 0) SelectFirstRow(list);
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);

  wchar_t tracked[kTextSize] = L"";
  if (result.status == Summary::Result::Status::Ok) {
    WideText format = LoadWide(IDS_SUM_TRACKED);
    // The time is ours, a number; the format is the string table's.
    char time[kHoursMinutesSize];
    FormatHoursMinutes(result.tracked, time);
    if (format.text[0] != L'\0') wsprintfW(tracked, format.text, Wide(time).text);
  }
  // A log that is missing or cannot be read is told in the same place.
  if (result.status == Summary::Result::Status::NoLog) ShowLine(IDC_SUM_TRACKED, LoadWide(IDS_SUM_NO_LOG).text);
  else if (result.status == Summary::Result::Status::CannotRead) ShowLine(IDC_SUM_TRACKED, LoadWide(IDS_SUM_CANNOT_READ).text);
  else ShowLine(IDC_SUM_TRACKED, tracked);
}

// A message about the report: the string table's text for `id`, with
// `detail` in the place of its "%s".
void Tell(UINT id, const char* detail) {
  char title[64], format[kTextSize], text[kTextSize + MAX_PATH + 32];
  if (LoadStringA(g_instance, IDS_REPORT_TITLE, title, sizeof title) <= 0) title[0] = '\0';
  if (LoadStringA(g_instance, id, format, sizeof format) <= 0) return;
  // The path is the user's text: an argument, never the format.
  wsprintfA(text, format, detail);
  MessageBoxA(g_window, text, title, MB_OK | MB_ICONWARNING);
}

void TellFailure(DWORD status) {
  char number[16];
  wsprintfA(number, "%lu", status);
  Tell(IDS_REPORT_FAILED, number);
}

// vek-report.exe in the program's own folder; false when the path would
// not fit.
bool ReportProgram(char* program, int size) {
  int length = ExecutablePath(program, size);
  while (length > 0 && program[length - 1] != '\\' && program[length - 1] != '/') --length;
  if (length == 0 || length + lstrlenA(kReportProgram) >= size) return false;
  lstrcpyA(program + length, kReportProgram);
  return true;
}

// Runs vek-report and waits for it; its exit status, or the reason it did
// not run to its end.
DWORD RunReport(const char* program, const std::vector<std::string>& command) {
  std::string line = CommandLine::Join(command);
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  // A console program: no console window of its own shows.
  if (!CreateProcessA(program, &line[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &process)) {
    return GetLastError();
  }
  CloseHandle(process.hThread);
  DWORD status = WAIT_TIMEOUT;
  if (WaitForSingleObject(process.hProcess, kReportWaitMs) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &status);
  } else {
    TerminateProcess(process.hProcess, WAIT_TIMEOUT);
  }
  CloseHandle(process.hProcess);
  return status;
}

// The page goes into the user's temporary folder and opens in the browser
// the shell names for it.
void OpenReport() {
  char program[kPathSize];
  if (!ReportProgram(program, sizeof program) ||
      GetFileAttributesA(program) == INVALID_FILE_ATTRIBUTES) {
    Tell(IDS_REPORT_MISSING, program);
    return;
  }
  char page[MAX_PATH + 32];
  DWORD folder = GetTempPathA(MAX_PATH, page);
  if (folder == 0 || folder >= MAX_PATH) {
    TellFailure(ERROR_PATH_NOT_FOUND);
    return;
  }
  lstrcatA(page, kPageNames[g_span == Summary::Span::Today ? 0 : 1]);
  // An old page must not pass for a new one.
  DeleteFileA(page);

  // No messages are served while vek-report runs: the cursor says why.
  HCURSOR cursor = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  DWORD status = RunReport(program, Summary::ReportCommand(program, g_scheduler->Log().Path(),
                                                           g_scheduler->Settings().Path(), g_span, page));
  SetCursor(cursor);
  if (status != 0 || GetFileAttributesA(page) == INVALID_FILE_ATTRIBUTES) {
    TellFailure(status);
    return;
  }
  // A system without a program for web pages gets the page's place.
  HINSTANCE opened = ShellExecuteA(g_window, "open", page, nullptr, nullptr, SW_SHOWNORMAL);
  if (reinterpret_cast<INT_PTR>(opened) <= 32) Tell(IDS_REPORT_NOT_OPENED, page);
}

void OnInitDialog(HWND window) {
  g_window = window;
  AddColumns();
  Fill();
  // The list first: it is what the window is about.
  SetFocus(List());
}

// Also on the range already shown: the log is read anew.
void OnSpanClicked(Summary::Span span) {
  g_span = span;
  Fill();
}

INT_PTR CALLBACK SummaryProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(window);
      return FALSE;  // the focus is set
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_SUM_TODAY:
          if (HIWORD(wParam) == BN_CLICKED) OnSpanClicked(Summary::Span::Today);
          return TRUE;
        case IDC_SUM_WEEK:
          if (HIWORD(wParam) == BN_CLICKED) OnSpanClicked(Summary::Span::ThisWeek);
          return TRUE;
        case IDC_SUM_REPORT: OpenReport(); return TRUE;
        case IDCANCEL: DestroyWindow(window); return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      g_window = nullptr;
      return FALSE;
  }
  return FALSE;
}

}  // namespace

void Show(HINSTANCE instance, Summary::Span span, const PromptScheduler& scheduler) {
  g_scheduler = &scheduler;
  g_span = span;
  if (g_window != nullptr) {
    ShowWindow(g_window, SW_SHOWNORMAL);  // also out of the taskbar
    Fill();
  } else {
    g_instance = instance;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    // No owner: a window of its own, with its own taskbar button.
    if (CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_SUMMARY), nullptr, SummaryProc, 0) ==
        nullptr) {
      return;
    }
    ShowWindow(g_window, SW_SHOW);
  }
  SetForegroundWindow(g_window);
}

bool TakeMessage(MSG* message) {
  return g_window != nullptr && IsDialogMessageA(g_window, message);
}

}  // namespace SummaryWindow
