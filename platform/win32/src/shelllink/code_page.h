// Text in the machine's ANSI code page, as the ANSI fields of .lnk files hold it.
#pragma once

#include <string>
#include <string_view>

namespace winlayer {

// `exact` is set to whether every character had a form in the code page.
std::string ToAnsi(std::wstring_view text, bool* exact = nullptr);
std::wstring FromAnsi(std::string_view bytes);

}  // namespace winlayer
