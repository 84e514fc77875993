/*
 * Rebuilds a Windows command line from the arguments the host gave this process. The host's
 * program name is dropped, the remaining arguments are quoted and joined, and the program's own
 * path goes in front. The line is built on first use and kept, as is its ANSI form, so the
 * returned pointers stay valid.
 */
#include "system/command_line.h"

#include <fstream>
#include <iterator>

#include "core/paths.h"
#include "core/unicode.h"
#include "text/codepage.h"
#include "win32/system.h"
#include "win32/text.h"

namespace winlayer {
namespace {

std::vector<std::wstring> HostArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::wstring> arguments;
  size_t start = 0;
  // Each argument ends in a NUL. An empty one appears as two NULs in a row and is kept, while the
  // last NUL adds no extra argument.
  while (start < text.size()) {
    size_t end = text.find('\0', start);
    if (end == std::string::npos) end = text.size();
    arguments.push_back(FromUtf8(text.substr(start, end - start)));
    start = end + 1;
  }
  return arguments;
}

std::wstring ProgramPath() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (auto windows = WindowsPath(exe)) return *windows;
  return FromUtf8(exe.string());
}

}  // namespace

std::wstring QuoteArgument(std::wstring_view argument) {
  // An empty argument needs quotes or it would vanish from the line. Backslashes alone need none,
  // as they are special only before a quote.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos) return std::wstring(argument);
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // One backslash before a quote becomes 1 * 2 + 1 = 3, so x\"y turns into "x\\\"y".
    if (c == L'"') quoted.append(backslashes * 2 + 1, L'\\');  // escape the run and the quote
    else quoted.append(backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');  // a closing run is doubled before the closing quote
  return quoted + L"\"";
}

std::wstring ArgumentsLine(const std::vector<std::wstring>& arguments) {
  std::wstring line;
  for (const auto& argument : arguments) {
    if (!line.empty()) line += L' ';
    line += QuoteArgument(argument);
  }
  return line;
}

const std::wstring& ProcessCommandLine() {
  static const std::wstring line = [] {
    auto arguments = HostArguments();
    if (!arguments.empty()) arguments.erase(arguments.begin());
    std::wstring rest = ArgumentsLine(arguments);
    return L"\"" + ProgramPath() + L"\"" + (rest.empty() ? L"" : L" " + rest);
  }();
  return line;
}

}  // namespace winlayer

LPWSTR WINAPI GetCommandLineW() { return const_cast<LPWSTR>(winlayer::ProcessCommandLine().c_str()); }

LPSTR WINAPI GetCommandLineA() {
  static const std::string line = winlayer::ToCodePage(winlayer::ProcessCommandLine(), CP_ACP);
  return const_cast<LPSTR>(line.c_str());
}
