/*
 * Runs the modal options dialog and reports whether it was closed with an accepted OK. RunOptions
 * passes the address of its Context through the dialog's creation parameter, and the dialog
 * procedure keeps it in the dialog for later commands. The fields start from the scheduler's
 * settings; OK reads them back and checks them, and applies them only when the verdict accepts
 * them. Cancel leaves both the scheduler and the caller's log-in choice as they were.
 */
#include "options_dialog.h"

#include <commdlg.h>

#include "options.h"
#include "resource.h"

namespace {

// Lives on RunOptions' stack, which is enough because the modal call returns only after the dialog
// is gone. startAtLogIn carries the choice in and, after an accepted OK, back out.
struct Context {
  HINSTANCE instance;
  PromptScheduler* scheduler;
  const char* defaultLogPath;
  bool* startAtLogIn;
};

// A plain file of that name does not count, nor does a path whose attributes can't be read.
bool FolderExists(const char* folder) {
  DWORD attributes = GetFileAttributesA(folder);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

const Options::Folders kFolders = {"\\/", FolderExists};

UINT MessageId(Options::Refusal refusal) {
  switch (refusal) {
    case Options::Refusal::NotWholeNumber: return IDS_NOT_WHOLE_NUMBER;
    case Options::Refusal::OutOfRange: return IDS_OUT_OF_RANGE;
    case Options::Refusal::TooLong: return IDS_TOO_LONG;
    case Options::Refusal::NoFileName: return IDS_NO_FILE_NAME;
    case Options::Refusal::FolderMissing: return IDS_FOLDER_GONE;
    case Options::Refusal::None: break;
  }
  return 0;
}

// Called for accepted fields too: None writes an empty text, which clears the message of an
// earlier try.
void ShowRefusal(const Context& context, HWND dialog, int id, Options::Refusal refusal) {
  char text[128] = "";
  if (refusal != Options::Refusal::None) {
    LoadStringA(context.instance, MessageId(refusal), text, sizeof text);
  }
  SetDlgItemTextA(dialog, id, text);
}

// The fields as the settings file has them; the log field takes one
// character more than a value may have, so a longer path is refused, not cut.
void OnInitDialog(const Context& context, HWND dialog) {
  Options::Values values = Options::Read(*context.scheduler);
  SendDlgItemMessageA(dialog, IDC_MINUTES, EM_LIMITTEXT, Options::kMinutesSize - 1, 0);
  SendDlgItemMessageA(dialog, IDC_LOG_FILE, EM_LIMITTEXT, kPathSize, 0);
  SetDlgItemTextA(dialog, IDC_MINUTES, values.minutes);
  SetDlgItemTextA(dialog, IDC_LOG_FILE, values.logFile);
  // The box offers beeps while the setting stores silence, so the value is inverted here and again
  // in OnOk.
  CheckDlgButton(dialog, IDC_BEEPS, values.silent ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(dialog, IDC_AUTOSTART, *context.startAtLogIn ? BST_CHECKED : BST_UNCHECKED);
}

// An existing log is the usual choice: records are appended, so no
// question about replacing it.
void OnBrowse(const Context& context, HWND dialog) {
  // Room for the kPathSize characters the field accepts, plus the terminator.
  char path[kPathSize + 1];
  GetDlgItemTextA(dialog, IDC_LOG_FILE, path, sizeof path);
  char title[64];
  LoadStringA(context.instance, IDS_LOG_FILE_TITLE, title, sizeof title);
  OPENFILENAMEA chooser;
  ZeroMemory(&chooser, sizeof chooser);
  chooser.lStructSize = sizeof chooser;
  chooser.hwndOwner = dialog;
  chooser.lpstrFile = path;
  chooser.nMaxFile = sizeof path;
  chooser.lpstrTitle = title;
  chooser.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  // The buffer holds the field's text going in and the chosen path coming out; on cancel or
  // failure the field stays untouched.
  if (GetSaveFileNameA(&chooser)) SetDlgItemTextA(dialog, IDC_LOG_FILE, path);
}

void OnOk(const Context& context, HWND dialog) {
  Options::Values values;
  GetDlgItemTextA(dialog, IDC_MINUTES, values.minutes, sizeof values.minutes);
  GetDlgItemTextA(dialog, IDC_LOG_FILE, values.logFile, sizeof values.logFile);
  values.silent = IsDlgButtonChecked(dialog, IDC_BEEPS) != BST_CHECKED;
  Options::Verdict verdict = Options::Check(values, kFolders);
  // Both messages are set before the verdict decides, so two bad fields show up in one try.
  ShowRefusal(context, dialog, IDC_MINUTES_MSG, verdict.minutes);
  ShowRefusal(context, dialog, IDC_LOG_FILE_MSG, verdict.logFile);
  if (!verdict.Accepted()) return;
  // A settings file that takes no write is absorbed as everywhere: the
  // values are in use until the program ends.
  Options::Apply(values, *context.scheduler, context.defaultLogPath);
  *context.startAtLogIn = IsDlgButtonChecked(dialog, IDC_AUTOSTART) == BST_CHECKED;
  EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK OptionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    OnInitDialog(*reinterpret_cast<Context*>(lParam), dialog);
    return TRUE;
  }
  Context* context = reinterpret_cast<Context*>(GetWindowLongPtrA(dialog, DWLP_USER));
  // Some messages arrive before WM_INITDIALOG has stored the context, and the pointer is still
  // null then.
  if (context == nullptr || message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK: OnOk(*context, dialog); return TRUE;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
    case IDC_BROWSE: OnBrowse(*context, dialog); return TRUE;
  }
  return FALSE;
}

}  // namespace

bool RunOptions(HINSTANCE instance, HWND owner, PromptScheduler& scheduler,
                const char* defaultLogPath, bool* startAtLogIn) {
  Context context = {instance, &scheduler, defaultLogPath, startAtLogIn};
  // A dialog that could not be created gives 0 or -1, which counts as not accepted.
  return DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_OPTIONS), owner, OptionsProc,
                         reinterpret_cast<LPARAM>(&context)) == IDOK;
}
