// The shell link class (CLSID_ShellLink), created through CoCreateInstance.
#pragma once

#include "win32/com.h"

namespace winlayer {

HRESULT CreateShellLink(REFIID riid, void** ppv);

}  // namespace winlayer
