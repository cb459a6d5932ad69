#include "prompt_dialog.h"

#include <shellapi.h>

#include "build_settings.h"
#include "inline_completion.h"
#include "platform.h"
#include "recent_answers.h"
#include "resource.h"
#include "text.h"

namespace PromptDialog {
namespace {

constexpr UINT_PTR kWakeTimerId = 1;
constexpr COLORREF kLinkColour = RGB(0, 0, 255);
const int kLiveControls[] = {IDC_LOG_THIS, IDC_DONT_LOG, IDC_STOP, IDC_ANSWER, IDC_NOT_AWAY};
// Dialog units the returning prompt grows by for its away line and check box.
constexpr int kReturnRows = 13;

// One prompt at a time: what to show, whom to tell it came alive, whether
// it has, and the user's choice.
const PromptRequest* g_request = nullptr;
void (*g_cameAlive)() = nullptr;
bool g_live = false;
PromptDecision g_decision;
// The field's completion, new for each prompt; true while it writes the
// field, so its own change is not taken for the user's.
InlineCompletion g_completion;
bool g_completing = false;

void EnableAnswer(HWND dialog) {
  for (int id : kLiveControls) EnableWindow(GetDlgItem(dialog, id), TRUE);
  g_live = true;
}

// On the user's return: "Away since 12:03 (1:07)" and "I was not away"
// below the buttons, the dialog taller by their row.
void ShowAwayLine(HWND dialog) {
  char format[64], line[128];  // wsprintfA writes at most 1024; the parts are short
  if (LoadStringA(GetModuleHandleA(nullptr), IDS_AWAY_SINCE, format, sizeof format) <= 0) return;
  wsprintfA(line, format, g_request->awaySince, g_request->awayFor);
  SetDlgItemTextA(dialog, IDC_AWAY, line);
  RECT grow = {0, 0, 0, kReturnRows};
  MapDialogRect(dialog, &grow);
  RECT window;
  GetWindowRect(dialog, &window);
  SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left,
               window.bottom - window.top + grow.bottom, SWP_NOMOVE | SWP_NOZORDER);
  ShowWindow(GetDlgItem(dialog, IDC_AWAY), SW_SHOWNA);
  ShowWindow(GetDlgItem(dialog, IDC_NOT_AWAY), SW_SHOWNA);
}

BOOL OnInitDialog(HWND dialog) {
  HWND combo = GetDlgItem(dialog, IDC_ANSWER);
  if (g_request->Returning()) ShowAwayLine(dialog);
  // The field fits a paste to its width a character at a time.
  SendMessageA(combo, CB_LIMITTEXT, static_cast<WPARAM>(g_request->fieldLimit), 0);
  for (int i = 0; i < g_request->recent.count; ++i) {
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(g_request->recent.entries[i]));
  }
  if (g_request->Initial()[0] != '\0') SetDlgItemTextA(dialog, IDC_ANSWER, g_request->Initial());
  InvalidateRect(dialog, nullptr, TRUE);
  if (g_request->guarded) {
    // No focus either: the user may be typing elsewhere.
    SetTimer(dialog, kWakeTimerId, static_cast<UINT>(g_request->guardMs), nullptr);
  } else {
    EnableAnswer(dialog);
    SetFocus(combo);
  }
  return TRUE;
}

// Topmost whether shown or hidden; activation is left to the system.
void OnShowWindow(HWND dialog) {
  SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// The automatic prompt comes alive; the focus stays where it is.
void OnWakeTimer(HWND dialog) {
  KillTimer(dialog, kWakeTimerId);
  EnableAnswer(dialog);
  g_cameAlive();
}

void Close(HWND dialog, PromptDecision::Action action) {
  g_decision.action = action;
  if (action == PromptDecision::LogThis) {
    GetDlgItemTextA(dialog, IDC_ANSWER, g_decision.answer, sizeof g_decision.answer);
  }
  // Hidden and unchecked unless the prompt is the returning one.
  g_decision.notAway = IsDlgButtonChecked(dialog, IDC_NOT_AWAY) == BST_CHECKED;
  EndDialog(dialog, 1);
}

INT_PTR OnCtlColorStatic(HWND dialog, WPARAM wParam, LPARAM lParam) {
  if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != IDC_HOME_LINK) return FALSE;
  LRESULT brush = DefWindowProcA(dialog, WM_CTLCOLORSTATIC, wParam, lParam);
  SetTextColor(reinterpret_cast<HDC>(wParam), kLinkColour);
  return static_cast<INT_PTR>(brush);
}

void OnAnswerEdited(HWND dialog) {
  if (g_completing) return;
  HWND combo = GetDlgItem(dialog, IDC_ANSWER);
  DWORD selection = static_cast<DWORD>(SendMessageA(combo, CB_GETEDITSEL, 0, 0));
  int length = static_cast<int>(SendMessageA(combo, WM_GETTEXTLENGTH, 0, 0));
  char text[kAnswerSize];
  GetDlgItemTextA(dialog, IDC_ANSWER, text, sizeof text);
  InlineCompletion::Result result;
  if (!g_completion.Complete(LOWORD(selection), HIWORD(selection), length, text,
                             g_request->recent, g_request->compare, &result)) {
    return;
  }
  g_completing = true;
  SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(result.newText));
  SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(result.selectionStart, result.selectionEnd));
  g_completing = false;
}

void OpenHomePage() {
  ShellExecuteA(nullptr, nullptr, VEK_HOME_PAGE_URL, nullptr, nullptr, SW_SHOWNORMAL);
}

void OnCommand(HWND dialog, WPARAM wParam) {
  // Buttons count only for a plain click: the whole word equals the id.
  // Enter and Esc arrive as buttons 1 and 2 even while the buttons are
  // still disabled, so the two follow the keys' rule.
  PromptDecision::Action action;
  switch (wParam) {
    case IDC_LOG_THIS:
      if (ChoiceForKey(PromptKey::Enter, g_live, &action)) Close(dialog, action);
      return;
    case IDC_DONT_LOG:
      if (ChoiceForKey(PromptKey::Escape, g_live, &action)) Close(dialog, action);
      return;
    case IDC_STOP:
      if (g_live) Close(dialog, PromptDecision::Stop);
      return;
  }
  WORD id = LOWORD(wParam);
  WORD code = HIWORD(wParam);
  if ((id == IDC_HOME_LINK || id == IDC_LOGO) && code == STN_CLICKED) OpenHomePage();
  if (id == IDC_ANSWER && code == CBN_EDITCHANGE) OnAnswerEdited(dialog);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog(dialog);
    case WM_SHOWWINDOW:
      OnShowWindow(dialog);
      return FALSE;
    case WM_TIMER:
      if (wParam != kWakeTimerId) return FALSE;
      OnWakeTimer(dialog);
      return TRUE;
    case WM_CTLCOLORSTATIC:
      return OnCtlColorStatic(dialog, wParam, lParam);
    case WM_COMMAND:
      OnCommand(dialog, wParam);
      return FALSE;
  }
  return FALSE;
}

}  // namespace

PromptDecision RunPrompt(HINSTANCE instance, const PromptRequest& request, void (*cameAlive)()) {
  g_request = &request;
  g_cameAlive = cameAlive;
  g_live = false;
  g_decision = PromptDecision();
  g_completion = InlineCompletion();
  // A template that cannot be loaded returns at once, deciding nothing.
  DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_PROMPT), nullptr, DialogProc, 0);
  return g_decision;
}

}  // namespace PromptDialog
