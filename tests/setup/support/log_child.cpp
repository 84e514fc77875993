// A small setup-like program for tests of the log service over a whole process lifetime:
//   support_log_child <log path> <limit MiB> [--restart] [MESSAGE | --repeat=N:C | --level=L]...
// Writes one line before the log is opened (it must be dropped), opens the log like the
// setup program does, writes each MESSAGE at level 3 (or the last
// --level given), --repeat=N:C writes one message of N copies of character C (a code
// point), and returns from main: the process exit stops the log thread.
#include <string>

#include "support/log.h"
#include "win32/api.h"

namespace {

std::wstring Wide(const char* text) {
  const int units = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring wide(size_t(units > 0 ? units : 1), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), units);
  wide.resize(wide.size() - 1);
  return wide;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  int first = 3;
  const bool restart = argc > 3 && std::string(argv[3]) == "--restart";
  if (restart) ++first;
  WriteLog(3, L"%s", L"written before the log was opened");
  OpenLog(restart, Wide(argv[1]).c_str(), std::stoi(argv[2]));
  int level = 3;
  for (int i = first; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--level=", 0) == 0) {
      level = std::stoi(arg.substr(8));
    } else if (arg.rfind("--repeat=", 0) == 0) {
      const size_t colon = arg.find(':');
      const std::wstring message(std::stoul(arg.substr(9, colon - 9)), wchar_t(std::stoul(arg.substr(colon + 1))));
      WriteLog(level, L"%s", message.c_str());
    } else {
      WriteLog(level, L"%s", Wide(argv[i]).c_str());
    }
  }
  return 0;
}
