// MessageBoxW: shown by the toolkit's presenter, else answered from the answers file;
// recorded in the dialog log either way.
#include <array>
#include <string_view>
#include <vector>

#include "core/unicode.h"
#include "dialogs/answers_file.h"
#include "dialogs/dialog_log.h"
#include "dialogs/presenter.h"
#include "win32/dialogs.h"
#include "win32/errors.h"

namespace winlayer {
namespace {

// The results stand in button order, since MessageBoxW uses the default button's number as an
// index into them.
struct ButtonSet {
  UINT type;
  const char* name;
  std::vector<int> results;
};

// The results used here need an entry in kResultNames too, or they could neither be scripted nor
// named in the log.
const std::array<ButtonSet, 7> kButtonSets{{
    {MB_OK, "OK", {IDOK}},
    {MB_OKCANCEL, "OKCANCEL", {IDOK, IDCANCEL}},
    {MB_ABORTRETRYIGNORE, "ABORTRETRYIGNORE", {IDABORT, IDRETRY, IDIGNORE}},
    {MB_YESNOCANCEL, "YESNOCANCEL", {IDYES, IDNO, IDCANCEL}},
    {MB_YESNO, "YESNO", {IDYES, IDNO}},
    {MB_RETRYCANCEL, "RETRYCANCEL", {IDRETRY, IDCANCEL}},
    {MB_CANCELTRYCONTINUE, "CANCELTRYCONTINUE", {IDCANCEL, IDTRYAGAIN, IDCONTINUE}},
}};

struct ResultName {
  int id;
  const char* name;
};

const std::array<ResultName, 9> kResultNames{{{IDOK, "IDOK"},
                                              {IDCANCEL, "IDCANCEL"},
                                              {IDABORT, "IDABORT"},
                                              {IDRETRY, "IDRETRY"},
                                              {IDIGNORE, "IDIGNORE"},
                                              {IDYES, "IDYES"},
                                              {IDNO, "IDNO"},
                                              {IDTRYAGAIN, "IDTRYAGAIN"},
                                              {IDCONTINUE, "IDCONTINUE"}}};

const char* ResultNameOf(int id) {
  for (const auto& entry : kResultNames)
    if (entry.id == id) return entry.name;
  return "";
}

int ResultOfName(std::string_view name) {
  for (const auto& entry : kResultNames)
    if (EqualNoCase(FromUtf8(entry.name), FromUtf8(name))) return entry.id;
  // Zero is no button's result, so Offers refuses it and an unknown name ends in the fallback.
  return 0;
}

bool Offers(const ButtonSet& set, int result) {
  for (int offered : set.results)
    if (offered == result) return true;
  return false;
}

// The answer is used up even when it doesn't fit: "IDYES" for an OK box is taken from the file and
// the default button is returned.
int ScriptedAnswer(const ButtonSet& set, int fallback) {
  auto answer = TakeNextAnswer();
  if (!answer) return fallback;
  int result = ResultOfName(*answer);
  return Offers(set, result) ? result : fallback;
}

}  // namespace
}  // namespace winlayer

int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  using namespace winlayer;
  const ButtonSet* set = nullptr;
  // The mask removes the icon, default button and other flags, leaving the button type.
  for (const auto& candidate : kButtonSets)
    if (candidate.type == (uType & MB_TYPEMASK)) set = &candidate;
  if (!set) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The default button number sits in bits 8 and up: MB_YESNO with MB_DEFBUTTON2 has 0x100, which
  // gives index 1 and IDNO. An index past the last button falls back to the first.
  size_t defaultIndex = (uType & MB_DEFMASK) >> 8;
  int fallback = set->results[defaultIndex < set->results.size() ? defaultIndex : 0];
  std::wstring text = lpText ? lpText : L"";
  std::wstring caption = lpCaption ? lpCaption : L"Error";  // Windows' caption when none is given

  int result = 0;
  if (auto* presenter = CurrentPresenter()) result = presenter->ShowMessageBox(hWnd, text, caption, uType);
  // Zero means that no presenter is installed or that it gave no result, so the answers file
  // decides. A presenter's result that this box doesn't offer becomes the default button.
  if (result == 0)
    result = ScriptedAnswer(*set, fallback);
  else if (!Offers(*set, result))
    result = fallback;
  LogDialog(DialogRecord{"messagebox", caption, text, set->name, FromUtf8(ResultNameOf(result)), std::nullopt, hWnd});
  return result;
}
