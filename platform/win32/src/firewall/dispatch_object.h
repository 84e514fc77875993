// The shared part of the firewall's objects: reference counting, QueryInterface for one
// dual interface, and an IDispatch without type information.
#pragma once

#include <string>

#include "com/ref_counted.h"
#include "win32/firewall.h"
#include "win32/registry.h"

namespace winlayer {

// A deriving class passes its interface's IID and implements only that interface's own methods.
template <class Interface>
class DispatchObject : public RefCounted<Interface> {
 public:
  explicit DispatchObject(const IID& iid) : iid_(iid) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    // One pointer serves all three IIDs because a dual interface derives from IDispatch, which
    // derives from IUnknown.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == iid_) {
      *ppv = static_cast<Interface*>(this);
      this->AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override {
    // No type information and no Invoke: callers must use the interface's methods directly, not by
    // name.
    if (!pctinfo) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

 private:
  // A reference, not a copy, so the IID passed in must outlive the object.
  const IID& iid_;
};

// Hands a string out as a new BSTR.
inline HRESULT ReturnString(const std::wstring& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  // An empty text still gets a BSTR, so null here means the allocation failed.
  return *out ? S_OK : E_OUTOFMEMORY;
}

// A null BSTR has length 0 and becomes an empty string.
inline std::wstring FromBstr(BSTR text) { return std::wstring(text ? text : L"", SysStringLen(text)); }

// For example, error 2 becomes 0x80070002.
inline HRESULT FromRegistry(LSTATUS status) { return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(status); }

}  // namespace winlayer
