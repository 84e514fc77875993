// winlayer windows: the top-level windows of the machine (handle, process, thread,
// visibility, whether topmost, class and title), newest first.
#include <cstdio>

#include "command_registry.h"
#include "core/unicode.h"
#include "processes/host_process.h"
#include "windows/window_directory.h"

namespace {

int Run(const winlayer::tool::Arguments& arguments) {
  if (!arguments.empty()) {
    std::fprintf(stderr, "usage: winlayer windows\n");
    return 2;
  }
  // The header repeats the column widths of the rows below. The handle column is 10 wide because
  // "0x" and eight hexadecimal digits fill it.
  std::printf("%-10s %8s %-20s %6s %-7s %-7s %-24s %s\n", "HWND", "PID", "PROCESS", "THREAD", "VISIBLE", "TOPMOST",
              "CLASS", "TITLE");
  // Rows keep the order in which ListWindows returns the windows; nothing is sorted or filtered
  // here, so hidden windows in the list appear with "no" under VISIBLE.
  for (const auto& window : winlayer::ListWindows()) {
    std::printf("0x%08lx %8d %-20s %6lu %-7s %-7s %-24s \"%s\"\n",
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window.hwnd)), static_cast<int>(window.process.pid),
                winlayer::HostExecutableName(window.process.pid).c_str(), static_cast<unsigned long>(window.threadId),
                window.visible ? "yes" : "no", window.topmost ? "yes" : "no", winlayer::ToUtf8(window.className).c_str(),
                winlayer::ToUtf8(window.title).c_str());
  }
  return 0;
}

const winlayer::tool::Registration kWindows{"windows", "windows               the top-level windows by title and process", &Run};

}  // namespace
