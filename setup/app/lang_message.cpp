/*
 * Looks texts up in the skin library's language table, fills in their placeholders and shows them
 * in message boxes.
 */
#include "app/lang_message.h"

#include "skinui/skinui.h"

std::wstring LangText(LPCWSTR key) {
  std::wstring text;
  CPaintManagerUI::GetLangText(key, text);
  return text;
}

std::wstring FormatLangText(LPCWSTR key, std::initializer_list<std::wstring> args) {
  std::wstring text = LangText(key);
  size_t from = 0;
  for (const std::wstring& arg : args) {
    const size_t at = text.find(L"%s", from);
    if (at == std::wstring::npos) break;
    text.replace(at, 2, arg);
    // Continues behind the inserted text, so a "%s" inside an argument, such as a folder name, is
    // not taken for the next placeholder.
    from = at + arg.size();
  }
  return text;
}

int ShowLangMessageBox(HWND owner, const std::wstring& text, LPCWSTR captionKey, UINT type) {
  return MessageBoxW(owner, text.c_str(), LangText(captionKey).c_str(), type);
}

void ShowLangMessage(LPCWSTR textKey) {
  ShowLangMessageBox(nullptr, LangText(textKey), L"#TEXT_TIP", MB_OK);
}
