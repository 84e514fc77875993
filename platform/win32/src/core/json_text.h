// Strings written into the machine's JSON-lines records (dialogs.log, shell-starts.log).
#pragma once

#include <string>

namespace winlayer {

// The text as a JSON string literal (UTF-8, quotes and control characters escaped).
std::string JsonQuoted(const std::string& text);
std::string JsonQuoted(const std::wstring& text);

}  // namespace winlayer
