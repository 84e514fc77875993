// The layer's desktop shell: its ShellWindows object (what CoCreateInstance serves for
// CLSID_ShellWindows) and its Application object.
#pragma once

#include "win32/api.h"

namespace winlayer {

HRESULT CreateShellWindows(REFIID riid, void** ppv);
HRESULT CreateShellApplication(REFIID riid, void** ppv);

}  // namespace winlayer
