/*
 * Windows takes one command line instead of an argument list, so each argument is widened, quoted
 * and joined with spaces such that the started program's C runtime splits it back into the same
 * arguments. The program's path goes in first, as its argument 0.
 */
#include <windows.h>

#include "start_program.h"

namespace {

// One argument quoted the way the C runtime splits command lines: backslashes double
// only before a quote.
std::wstring Quote(const std::wstring& argument) {
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote, the backslashes double and one more escapes the quote: a\"b becomes
    // "a\\\"b". Before other characters they stay as they are.
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

std::wstring Widen(const std::string& text) {
  // One wide character per byte is enough room, since the ANSI code page never yields more; the
  // string is then cut to the real length. Empty or failed input gives an empty string.
  std::wstring wide(text.size(), L'\0');
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), wide.data(), int(wide.size()));
  wide.resize(length > 0 ? size_t(length) : 0);
  return wide;
}

}  // namespace

bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  std::wstring commandLine = Quote(program.wstring());
  for (const std::string& argument : arguments) commandLine += L" " + Quote(Widen(argument));
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, hence the modifiable buffer.
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return false;
  // Closing both handles only gives up access; the program keeps running.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}
