// winlayer ps [NAME]: the process snapshot as a program of the machine sees it (pid, parent,
// threads, logon session, executable file name), optionally only the processes whose file
// name equals NAME without regard to case.
#include <cstdio>

#include "command_registry.h"
#include "core/unicode.h"
#include "win32/api.h"

namespace {

int Run(const winlayer::tool::Arguments& arguments) {
  if (arguments.size() > 1) {
    std::fprintf(stderr, "usage: winlayer ps [NAME]\n");
    return 2;
  }
  std::wstring wanted = arguments.empty() ? L"" : winlayer::FromUtf8(arguments[0]);
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  std::printf("%8s %8s %7s %7s  %s\n", "PID", "PPID", "THREADS", "SESSION", "NAME");
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (!wanted.empty() && !winlayer::EqualNoCase(entry.szExeFile, wanted)) continue;
    DWORD session = 0;
    char sessionText[16] = "-";
    if (ProcessIdToSessionId(entry.th32ProcessID, &session)) std::snprintf(sessionText, sizeof sessionText, "%lu", static_cast<unsigned long>(session));
    std::printf("%8lu %8lu %7lu %7s  %s\n", static_cast<unsigned long>(entry.th32ProcessID),
                static_cast<unsigned long>(entry.th32ParentProcessID), static_cast<unsigned long>(entry.cntThreads),
                sessionText, winlayer::ToUtf8(entry.szExeFile).c_str());
  }
  CloseHandle(snapshot);
  return 0;
}

const winlayer::tool::Registration kPs{"ps", "ps [NAME]             the processes as a program sees them", &Run};

}  // namespace
