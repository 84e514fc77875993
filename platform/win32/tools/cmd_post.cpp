// winlayer post TITLE MESSAGE WPARAM LPARAM: posts a message to the top-level window titled
// TITLE (any process of the machine), as the update program's peers do. MESSAGE is a
// number (decimal or 0x hexadecimal) or a name, registered with RegisterWindowMessageW.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "command_registry.h"
#include "core/unicode.h"
#include "win32/api.h"

namespace {

std::optional<long long> Number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  long long value = std::strtoll(text.c_str(), &end, 0);
  if (errno != 0 || *end != '\0') return std::nullopt;
  return value;
}

int Run(const winlayer::tool::Arguments& arguments) {
  if (arguments.size() != 4) {
    std::fprintf(stderr, "usage: winlayer post TITLE MESSAGE WPARAM LPARAM\n");
    return 2;
  }
  auto wParam = Number(arguments[2]);
  auto lParam = Number(arguments[3]);
  if (!wParam || !lParam) {
    std::fprintf(stderr, "winlayer post: WPARAM and LPARAM must be numbers\n");
    return 2;
  }
  HWND hwnd = FindWindowW(nullptr, winlayer::FromUtf8(arguments[0]).c_str());
  if (!hwnd) {
    std::fprintf(stderr, "winlayer post: no window titled \"%s\"\n", arguments[0].c_str());
    return 1;
  }
  auto number = Number(arguments[1]);
  UINT message = number ? static_cast<UINT>(*number) : RegisterWindowMessageW(winlayer::FromUtf8(arguments[1]).c_str());
  if (!PostMessageW(hwnd, message, static_cast<WPARAM>(*wParam), static_cast<LPARAM>(*lParam))) {
    std::fprintf(stderr, "winlayer post: posting failed (error %lu)\n", static_cast<unsigned long>(GetLastError()));
    return 1;
  }
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  std::printf("posted message 0x%04X to window 0x%08lx of process %lu\n", message,
              static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hwnd)), static_cast<unsigned long>(pid));
  return 0;
}

const winlayer::tool::Registration kPost{"post", "post TITLE MESSAGE WPARAM LPARAM  post a (registered) message to a window",
                                         &Run};

}  // namespace
