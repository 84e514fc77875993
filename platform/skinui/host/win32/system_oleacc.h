// The two MSAA server functions of oleacc.dll, loaded from the system folder when first
// needed. oleacc.dll is no known DLL: imported, it would be looked for beside the program
// first, where anyone may have put one.
#pragma once

#include <windows.h>
#include <oleacc.h>

namespace skinui::win32 {

struct SystemOleacc {
  decltype(&::LresultFromObject) lresultFromObject = nullptr;
  decltype(&::AccessibleObjectFromWindow) accessibleObjectFromWindow = nullptr;

  // Null when the system has no oleacc.dll (nothing is then served to screen readers).
  static const SystemOleacc* Get();
};

}  // namespace skinui::win32
