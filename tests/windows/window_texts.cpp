// For the Wine checks: what the visible top-level windows of the session say, read through
// the window functions, for boxes and dialogs whose look is Wine's own. Takes no argument (a
// caption on the command line would pass through the host's character set). Prints, in
// UTF-8, per window "window<TAB><caption><TAB><caption of its owner>" and then one line
// "<TAB><class><TAB><control id><TAB><text>" per child window, in the order the system
// lists them.
#include <cstdio>
#include <string>

#include "win32/api.h"

namespace {

// WM_GETTEXT crosses processes with its buffer; a window that hangs gives no text.
std::wstring TextOf(HWND window) {
  WCHAR text[1024] = {};
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, sizeof text / sizeof text[0], reinterpret_cast<LPARAM>(text),
                           SMTO_ABORTIFHUNG, 5000, &length))
    return {};
  return std::wstring(text, length);
}

void PrintLine(const std::wstring& fields) {
  const std::wstring line = fields + L"\n";
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0, nullptr,
                                        nullptr);
  std::string utf8(bytes > 0 ? bytes : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), utf8.data(), bytes, nullptr, nullptr);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
  WCHAR className[256] = {};
  GetClassNameW(child, className, sizeof className / sizeof className[0]);
  PrintLine(L"\t" + std::wstring(className) + L"\t" + std::to_wstring(GetDlgCtrlID(child)) + L"\t" + TextOf(child));
  return TRUE;
}

BOOL CALLBACK PrintTopLevel(HWND window, LPARAM) {
  if (!IsWindowVisible(window)) return TRUE;
  HWND owner = GetWindow(window, GW_OWNER);
  PrintLine(L"window\t" + TextOf(window) + L"\t" + (owner != nullptr ? TextOf(owner) : std::wstring()));
  EnumChildWindows(window, PrintChild, 0);
  return TRUE;
}

}  // namespace

int main() {
  return EnumWindows(PrintTopLevel, 0) ? 0 : 1;
}
