#include "app/lang_message.h"

#include <string>

#include "skinui/skinui.h"

void ShowLangMessage(LPCWSTR textKey) {
  std::wstring text;
  std::wstring caption;
  CPaintManagerUI::GetLangText(textKey, text);
  CPaintManagerUI::GetLangText(L"#TEXT_TIP", caption);
  MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK);
}
