// Splitting a Windows command line into arguments the way CommandLineToArgvW does: the
// program name ends at the closing quote or the first blank; in the arguments, 2n
// backslashes before a quote give n backslashes and the quote opens or closes a quoted
// part, 2n+1 give n and a literal quote, other backslashes are literal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace winlayer {

std::vector<std::wstring> SplitWindowsCommandLine(std::wstring_view line);

}  // namespace winlayer
