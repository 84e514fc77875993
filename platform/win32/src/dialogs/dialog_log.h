// The record of every dialog shown: one JSON object per line appended to dialogs.log in the
// machine root (UTF-8, strings escaped as JSON requires).
#pragma once

#include <optional>
#include <string>

#include "win32/types.h"

namespace winlayer {

struct DialogRecord {
  std::string kind;  // "messagebox" or "folder"
  std::wstring caption;
  std::wstring text;
  std::string buttons;  // "OK", "OKCANCEL", "YESNO" ...
  std::wstring answer;  // "IDOK" ..., a folder, or "cancel"
  std::optional<std::wstring> selection;  // folder dialogs: what the callback selected
  HWND owner = nullptr;  // the window the dialog is modal to; logged as "0x..." or ""
};

void LogDialog(const DialogRecord& record);

}  // namespace winlayer
