// Window classes of this process (RegisterClassExW), found by name without regard to case
// or by the atom registration returned.
#pragma once

#include <optional>
#include <string>

#include "win32/window.h"

namespace winlayer {

struct WindowClass {
  std::wstring name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int windowExtra = 0;
  HINSTANCE instance = nullptr;
};

std::optional<WindowClass> FindWindowClass(LPCWSTR nameOrAtom);

}  // namespace winlayer
