// The process's command line as Windows gives it: the program's Windows path in quotes,
// then each argument quoted so that the Microsoft runtime's parser (CommandLineToArgvW)
// gives it back unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace winlayer {

std::wstring QuoteArgument(std::wstring_view argument);
// The arguments after the program name, as lpCmdLine gives them ("" when there are none).
std::wstring ArgumentsLine(const std::vector<std::wstring>& arguments);
// The whole line: program and arguments.
const std::wstring& ProcessCommandLine();

}  // namespace winlayer
