// The in-process COM classes the layer serves, by class identifier.
#pragma once

#include "win32/com.h"

namespace winlayer {

// Creates a new object of the class and returns it as the interface asked for.
using CreateObject = HRESULT (*)(REFIID riid, void** ppv);

// The creation function of a class, or nullptr for a class the layer does not serve.
CreateObject FindInprocClass(REFCLSID clsid);

}  // namespace winlayer
