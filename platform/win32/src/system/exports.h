// The system libraries a program may ask for by name ("kernel32.dll" ...), and the layer's
// functions that GetProcAddress finds in them.
#pragma once

#include "win32/types.h"

namespace winlayer {

// The handle of a system library, or null when the name is not one.
HMODULE SystemModule(LPCWSTR name);
bool IsSystemModule(HMODULE module);
// The Windows file name of a system library ("C:\Windows\SysWOW64\kernel32.dll").
const wchar_t* SystemModuleName(HMODULE module);
// A function of a system library by name, or by ordinal (MAKEINTRESOURCEA).
FARPROC SystemExport(HMODULE module, LPCSTR name);

}  // namespace winlayer
