// CoCreateInstance for the layer's in-process classes.
#include "com/apartment.h"
#include "com/class_table.h"
#include "win32/com.h"

HRESULT WINAPI CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!winlayer::ComUsableOnThread()) return CO_E_NOTINITIALIZED;
  winlayer::CreateObject create = winlayer::FindInprocClass(rclsid);
  // Every class here is an in-process server; asked for another context only, it is not registered.
  if (!create || (dwClsContext & CLSCTX_INPROC_SERVER) == 0) return REGDB_E_CLASSNOTREG;
  if (pUnkOuter) return CLASS_E_NOAGGREGATION;
  return create(riid, ppv);
}
