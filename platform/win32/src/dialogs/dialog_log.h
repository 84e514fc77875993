// The record of every dialog shown: one JSON object per line appended to dialogs.log in the
// machine root (UTF-8, strings escaped as JSON requires).
#pragma once

#include <optional>
#include <string>

namespace winlayer {

struct DialogRecord {
  std::string kind;  // "messagebox" or "folder"
  std::wstring caption;
  std::wstring text;
  std::string buttons;  // "OK", "OKCANCEL", "YESNO" ...
  std::wstring answer;  // "IDOK" ..., a folder, or "cancel"
  std::optional<std::wstring> selection;  // folder dialogs: what the callback selected
};

void LogDialog(const DialogRecord& record);

}  // namespace winlayer
