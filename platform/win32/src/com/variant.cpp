// VARIANT initialisation and clearing: owned strings are freed, interfaces released.
#include "win32/com.h"

void WINAPI VariantInit(VARIANTARG* pvarg) {
  if (pvarg) pvarg->vt = VT_EMPTY;
}

HRESULT WINAPI VariantClear(VARIANTARG* pvarg) {
  if (!pvarg) return E_INVALIDARG;
  if ((pvarg->vt & VT_BYREF) == 0) {
    switch (pvarg->vt) {
      case VT_BSTR:
        SysFreeString(pvarg->bstrVal);
        break;
      case VT_UNKNOWN:
        if (pvarg->punkVal) pvarg->punkVal->Release();
        break;
      case VT_DISPATCH:
        if (pvarg->pdispVal) pvarg->pdispVal->Release();
        break;
      default:
        // Arrays and records are not made by the layer; anything else owns nothing.
        if (pvarg->vt & VT_ARRAY) return DISP_E_BADVARTYPE;
        break;
    }
  }
  pvarg->vt = VT_EMPTY;
  return S_OK;
}
