// Stand-in for the installed client's "Launch.exe": records its arguments in "Launch.args"
// beside itself, then starts "Corvexa.exe" of the version folder with the same arguments
// through CreateProcessW, as the real one does, and returns without waiting for it.
#include <cstdio>
#include <string>

#include "record.h"
#include "win32/api.h"

namespace {

// This process's Windows command line without the program's name.
std::wstring ArgumentsOfThisProcess() {
  const std::wstring line = GetCommandLineW();
  size_t end = line.empty() ? std::wstring::npos : line[0] == L'"' ? line.find(L'"', 1) : line.find(L' ');
  if (end == std::wstring::npos) return {};
  size_t start = line.find_first_not_of(L' ', end + 1);
  return start == std::wstring::npos ? std::wstring() : line.substr(start);
}

}  // namespace

int main(int argc, char** argv) {
  RecordArguments("Launch.args", argc, argv);

  WCHAR self[MAX_PATH] = {};
  const std::wstring path(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
  std::wstring commandLine =
      L"\"" + path.substr(0, path.find_last_of(L'\\') + 1) + L"" CLIENT_VERSION_FOLDER L"\\Corvexa.exe\"";
  const std::wstring arguments = ArgumentsOfThisProcess();
  if (!arguments.empty()) commandLine += L" " + arguments;

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (path.empty() ||
      !CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    std::fprintf(stderr, "Launch.exe: cannot start Corvexa.exe (error %lu)\n", static_cast<unsigned long>(GetLastError()));
    return 1;
  }
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return 0;
}
