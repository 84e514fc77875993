// winlayer run PROGRAM [ARGS...]: starts a program of the machine through CreateProcessW
// (PROGRAM a Windows path, or a host path on one of the drives), waits for it and prints
// its exit code; the tool ends with that code.
#include <cstdio>
#include <filesystem>

#include "command_registry.h"
#include "core/paths.h"
#include "core/unicode.h"
#include "system/command_line.h"
#include "win32/api.h"

namespace {

std::wstring WindowsProgram(const std::string& argument) {
  if (!argument.empty() && argument[0] == '/') {
    if (auto windows = winlayer::WindowsPath(argument)) return *windows;
  }
  return winlayer::FromUtf8(argument);
}

int Run(const winlayer::tool::Arguments& arguments) {
  if (arguments.empty()) {
    std::fprintf(stderr, "usage: winlayer run PROGRAM [ARGS...]\n");
    return 2;
  }
  std::wstring commandLine = winlayer::QuoteArgument(WindowsProgram(arguments[0]));
  for (size_t i = 1; i < arguments.size(); ++i) commandLine += L" " + winlayer::QuoteArgument(winlayer::FromUtf8(arguments[i]));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    std::fprintf(stderr, "winlayer run: cannot start %s (error %lu)\n", arguments[0].c_str(),
                 static_cast<unsigned long>(GetLastError()));
    return 1;
  }
  WaitForSingleObject(info.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  std::fflush(stdout);
  std::printf("exit code %lu\n", static_cast<unsigned long>(code));
  return static_cast<int>(code);
}

const winlayer::tool::Registration kRun{"run", "run PROGRAM [ARGS...]  start a program of the machine and wait for it", &Run};

}  // namespace
