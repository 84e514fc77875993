// CoCreateInstance for the layer's classes: in-process ones, and the desktop shell's
// ShellWindows, served as the shell's local server.
#include "com/apartment.h"
#include "com/class_table.h"
#include "win32/com.h"

HRESULT WINAPI CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!winlayer::ComUsableOnThread()) return CO_E_NOTINITIALIZED;
  const winlayer::ServedClass served = winlayer::FindClass(rclsid);
  // A class asked for in a context it is not served in is not registered there.
  if (!served.create || (dwClsContext & served.context) == 0) return REGDB_E_CLASSNOTREG;
  if (pUnkOuter) return CLASS_E_NOAGGREGATION;
  return served.create(riid, ppv);
}
