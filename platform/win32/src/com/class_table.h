// The in-process COM classes the layer serves, by class identifier.
#pragma once

#include "win32/com.h"

namespace winlayer {

// Creates a new object of the class and returns it as the interface asked for.
using CreateObject = HRESULT (*)(REFIID riid, void** ppv);

struct ServedClass {
  CreateObject create = nullptr;
  DWORD context = 0;  // CLSCTX_INPROC_SERVER, or CLSCTX_LOCAL_SERVER for the shell's objects
};

// The class as the layer serves it; create is null for a class the layer does not serve.
ServedClass FindClass(REFCLSID clsid);

}  // namespace winlayer
