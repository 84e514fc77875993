/*
 * Finds two oleacc.dll functions at run time and hands them out as a pair. Get runs Load on its
 * first call and keeps the outcome, so a failed load is not tried again.
 */
#include "system_oleacc.h"

#include <string>

namespace skinui::win32 {
namespace {

template <typename Function>
Function Lookup(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

SystemOleacc Load() {
  SystemOleacc found;
  WCHAR folder[MAX_PATH] = {};
  const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
  // GetSystemDirectoryW returns 0 on failure and the needed size when the buffer is too small;
  // both leave the pointers null.
  if (length == 0 || length >= MAX_PATH) return found;
  // Kept loaded for the life of the process: the objects it marshals live as long.
  HMODULE module = ::LoadLibraryW((std::wstring(folder, length) + L"\\oleacc.dll").c_str());
  if (!module) return found;
  found.lresultFromObject = Lookup<decltype(found.lresultFromObject)>(module, "LresultFromObject");
  found.accessibleObjectFromWindow =
      Lookup<decltype(found.accessibleObjectFromWindow)>(module, "AccessibleObjectFromWindow");
  return found;
}

}  // namespace

const SystemOleacc* SystemOleacc::Get() {
  static const SystemOleacc loaded = Load();
  // With one function missing, callers get null rather than half a pair.
  return loaded.lresultFromObject && loaded.accessibleObjectFromWindow ? &loaded : nullptr;
}

}  // namespace skinui::win32
