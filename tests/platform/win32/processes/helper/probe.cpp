// A program for the process tests, copied onto emulated drives under Windows names.
//   sleep              print "ready", then wait forever
//   args ...           print the arguments, one per line, then the working folder, then "end"
//   exit N             return N from main
//   exitprocess N      end through ExitProcess(N)
//   touch PATH         create the host file PATH
//   wait PID           wait for process PID, then print its exit code
//   session            print ProcessIdToSessionId of this process
//   admin FILE [child] append "admin <IsUserAnAdmin>" to the host file FILE; with "child", then
//                      start "admin FILE" with an environment block of its own and wait for it
//   anything else      print "unknown <mode>" and return 2
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "win32/api.h"

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "sleep") {
    std::printf("ready\n");
    std::fflush(stdout);
    Sleep(INFINITE);
  } else if (mode == "args") {
    for (int i = 2; i < argc; ++i) std::printf("%s\n", argv[i]);
    char folder[4096];
    std::printf("%s\nend\n", getcwd(folder, sizeof folder) ? folder : "?");
  } else if (mode == "exit" && argc > 2) {
    return std::atoi(argv[2]);
  } else if (mode == "exitprocess" && argc > 2) {
    ExitProcess(static_cast<UINT>(std::atoi(argv[2])));
  } else if (mode == "touch" && argc > 2) {
    std::ofstream(argv[2]) << "started\n";
  } else if (mode == "wait" && argc > 2) {
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, static_cast<DWORD>(std::atol(argv[2])));
    if (!process) return 3;
    std::printf("opened\n");
    std::fflush(stdout);
    if (WaitForSingleObject(process, 60000) != WAIT_OBJECT_0) return 3;
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    std::printf("%lu\n", static_cast<unsigned long>(code));
  } else if (mode == "session") {
    DWORD session = 0;
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &session)) return 3;
    std::printf("%lu\n", static_cast<unsigned long>(session));
  } else if (mode == "admin" && argc > 2) {
    std::ofstream(argv[2], std::ios::app) << "admin " << IsUserAnAdmin() << "\n";
    if (argc > 3 && std::string(argv[3]) == "child") {
      WCHAR self[MAX_PATH] = {};
      GetModuleFileNameW(nullptr, self, MAX_PATH);
      std::wstring line = L"\"" + std::wstring(self) + L"\" admin " + std::wstring(argv[2], argv[2] + std::strlen(argv[2]));
      char environment[] = "PROBE=1\0";
      STARTUPINFOW startup{};
      startup.cb = sizeof startup;
      PROCESS_INFORMATION info{};
      if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, environment, nullptr, &startup, &info))
        return 3;
      WaitForSingleObject(info.hProcess, 60000);
      CloseHandle(info.hThread);
      CloseHandle(info.hProcess);
    }
  } else {
    std::printf("unknown %s\n", mode.c_str());
    return 2;
  }
  return 0;
}
