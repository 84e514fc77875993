// SHBrowseForFolderW: the dialog is a window of this process that the caller's callback
// talks to (BFFM_INITIALIZED, then BFFM_SETSELECTIONW sent to it). The folder comes from
// the toolkit's presenter, else from the answers file ("cancel"/"IDCANCEL", a Windows
// folder path, or "IDOK" for the folder the callback selected); recorded either way.
#include <cwchar>
#include <mutex>

#include "core/unicode.h"
#include "dialogs/answers_file.h"
#include "dialogs/dialog_log.h"
#include "dialogs/item_list.h"
#include "dialogs/presenter.h"
#include "win32/dialogs.h"
#include "win32/errors.h"
#include "win32/window.h"

namespace winlayer {
namespace {

constexpr wchar_t kDialogClass[] = L"#32770";  // the class of Windows' dialogs
constexpr wchar_t kDialogCaption[] = L"Browse For Folder";

// Lives on the stack of SHBrowseForFolderW; the window reaches it through GWLP_USERDATA.
struct DialogState {
  std::wstring selection;
};

// "C:/a/b\" and "C:\a\b" alike become "C:\a\b"; a drive root keeps its backslash.
std::wstring NormalFolder(std::wstring path) {
  // Separators are unified first, because the steps below look only for backslashes. "C:/" stays
  // at three characters and "C:" gains its backslash.
  for (auto& c : path)
    if (c == L'/') c = L'\\';
  while (path.size() > 3 && path.back() == L'\\') path.pop_back();
  if (path.size() == 2 && path[1] == L':') path += L'\\';
  return path;
}

// A test of form only: a colon in second place or two leading backslashes. Whether the folder
// exists isn't checked.
bool LooksLikeFolder(const std::wstring& text) {
  return (text.size() >= 2 && text[1] == L':') || text.rfind(L"\\\\", 0) == 0;
}

// "C:\a\b" gives "b"; a drive root such as "C:\" has nothing after its backslash and is returned
// whole.
std::wstring DisplayName(const std::wstring& folder) {
  auto slash = folder.find_last_of(L'\\');
  if (slash == std::wstring::npos || slash + 1 == folder.size()) return folder;
  return folder.substr(slash + 1);
}

LRESULT CALLBACK DialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages sent while the window is being created find no state yet and go to the default
  // procedure.
  auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (state && message == BFFM_SETSELECTIONW) {
    // A nonzero wParam means lParam is a path string, zero means it is an item ID list. A null
    // string clears the selection, but a list that FolderOfItemList can't read leaves it as it
    // was.
    if (wParam)
      state->selection = lParam ? NormalFolder(reinterpret_cast<LPCWSTR>(lParam)) : L"";
    else if (auto folder = FolderOfItemList(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam)))
      state->selection = *folder;
    return TRUE;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void RegisterDialogClass() {
  static std::once_flag once;
  // The class is registered once per process, however many dialogs are opened and from whichever
  // threads.
  std::call_once(once, [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DialogProcedure;
    windowClass.lpszClassName = kDialogClass;
    RegisterClassExW(&windowClass);
  });
}

std::optional<std::wstring> ScriptedFolder(const std::wstring& selection) {
  auto answer = TakeNextAnswer();
  if (!answer) return std::nullopt;
  std::wstring text = FromUtf8(*answer);
  if (EqualNoCase(text, L"IDOK")) {
    // Accepting with nothing selected has no folder to return, so it counts as cancelled.
    if (selection.empty()) return std::nullopt;
    return selection;
  }
  if (LooksLikeFolder(text)) return NormalFolder(text);
  return std::nullopt;  // "cancel", "IDCANCEL" and anything else
}

std::optional<std::wstring> ChooseFolder(HWND owner, const std::wstring& title, const std::wstring& selection) {
  if (auto* presenter = CurrentPresenter()) {
    auto answer = presenter->ShowFolderDialog(owner, title, selection);
    // A dialog the presenter has shown is final: cancelling there returns nullopt and uses up no
    // scripted answer. Only when it wasn't shown does the answers file decide.
    if (answer.shown) {
      if (!answer.chosen) return std::nullopt;
      return NormalFolder(answer.folder);
    }
  }
  return ScriptedFolder(selection);
}

}  // namespace
}  // namespace winlayer

PIDLIST_ABSOLUTE WINAPI SHBrowseForFolderW(LPBROWSEINFOW lpbi) {
  using namespace winlayer;
  if (!lpbi) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  RegisterDialogClass();
  DialogState state;
  // HWND_MESSAGE makes a message-only window: it never appears on screen but gives the callback a
  // handle to send to.
  HWND dialog = CreateWindowExW(0, kDialogClass, kDialogCaption, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, HWND_MESSAGE, nullptr, nullptr, nullptr);
  // This must come before the callback, or its BFFM_SETSELECTIONW would find no state and be lost.
  SetWindowLongPtrW(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
  // The callback runs to its end here, so a selection it sends is in state before ChooseFolder
  // reads it.
  if (lpbi->lpfn) lpbi->lpfn(dialog, BFFM_INITIALIZED, 0, lpbi->lParam);
  std::wstring title = lpbi->lpszTitle ? lpbi->lpszTitle : L"";
  auto folder = ChooseFolder(lpbi->hwndOwner, title, state.selection);
  DestroyWindow(dialog);

  LogDialog(DialogRecord{"folder", kDialogCaption, title, "OKCANCEL", folder ? *folder : L"cancel", state.selection,
                          lpbi->hwndOwner});
  if (!folder) return nullptr;
  if (lpbi->pszDisplayName) {
    // The display name buffer holds MAX_PATH characters, so at most 259 are kept to leave room for
    // the null.
    std::wstring name = DisplayName(*folder).substr(0, MAX_PATH - 1);
    std::wmemcpy(lpbi->pszDisplayName, name.c_str(), name.size() + 1);
  }
  // The caller owns the list. It can still be null after a folder was chosen and logged, when the
  // path is too long for an item or memory runs out.
  return MakeFolderItemList(*folder);
}

BOOL WINAPI SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR pszPath) {
  auto folder = winlayer::FolderOfItemList(pidl);
  if (!pszPath) return FALSE;
  // The caller's buffer is taken to hold MAX_PATH characters. A longer path is refused, not cut,
  // and the buffer is left as an empty string.
  if (!folder || folder->size() >= MAX_PATH) {
    *pszPath = L'\0';
    return FALSE;
  }
  std::wmemcpy(pszPath, folder->c_str(), folder->size() + 1);
  return TRUE;
}
