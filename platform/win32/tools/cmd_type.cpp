// winlayer type TITLE TEXT: posts one WM_CHAR per character of TEXT (UTF-8) to the top-level
// window titled TITLE, as keyboard translation would for a person typing it.
#include <cstdio>

#include "command_registry.h"
#include "core/unicode.h"
#include "win32/api.h"

namespace {

constexpr LPARAM kRepeatOnce = 1;

int Run(const winlayer::tool::Arguments& arguments) {
  if (arguments.size() != 2) {
    std::fprintf(stderr, "usage: winlayer type TITLE TEXT\n");
    return 2;
  }
  HWND hwnd = FindWindowW(nullptr, winlayer::FromUtf8(arguments[0]).c_str());
  if (!hwnd) {
    std::fprintf(stderr, "winlayer type: no window titled \"%s\"\n", arguments[0].c_str());
    return 1;
  }
  for (wchar_t character : winlayer::FromUtf8(arguments[1])) {
    if (!PostMessageW(hwnd, WM_CHAR, static_cast<WPARAM>(character), kRepeatOnce)) {
      std::fprintf(stderr, "winlayer type: posting failed (error %lu)\n", static_cast<unsigned long>(GetLastError()));
      return 1;
    }
  }
  return 0;
}

const winlayer::tool::Registration kType{"type", "type TITLE TEXT       post the characters of TEXT to a window", &Run};

}  // namespace
