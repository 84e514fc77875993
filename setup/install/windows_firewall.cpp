/*
 * Reads and extends the Windows Firewall's list of authorized programs through its COM interfaces.
 * Initialize walks from the manager to the local policy to the current profile and keeps only the
 * profile; IsAppEnabled and AddApp fetch the application list from it on each call. AddApp asks
 * IsAppEnabled first and adds an entry only when none is enabled yet. COM must already be
 * initialized on the calling thread.
 */
#include "install/windows_firewall.h"

#include "install/com_ptr.h"

namespace {
// Owns one BSTR.
class ScopedBstr {
 public:
  // SysAllocString returns null for null text as well as when memory runs out; the destructor may
  // pass that null to SysFreeString.
  explicit ScopedBstr(LPCWSTR text) : m_bstr(SysAllocString(text)) {}
  ~ScopedBstr() { SysFreeString(m_bstr); }
  ScopedBstr(const ScopedBstr&) = delete;
  ScopedBstr& operator=(const ScopedBstr&) = delete;
  BSTR Get() const { return m_bstr; }

 private:
  BSTR m_bstr;
};
}  // namespace

HRESULT CWindowsFirewall::Initialize() {
  ComPtr<INetFwMgr> manager;
  HRESULT hr = CoCreateInstance(CLSID_NetFwMgr, nullptr, CLSCTX_INPROC_SERVER, IID_INetFwMgr,
                                reinterpret_cast<void**>(manager.Receive()));
  if (FAILED(hr)) return hr;
  ComPtr<INetFwPolicy> policy;
  hr = manager->get_LocalPolicy(policy.Receive());
  if (FAILED(hr)) return hr;
  return policy->get_CurrentProfile(&m_pProfile);
}

HRESULT CWindowsFirewall::IsAppEnabled(LPCWSTR imagePath, bool& enabled) {
  // Cleared before the first exit, so a caller that ignores the result reads false after a
  // failure.
  enabled = false;
  if (m_pProfile == nullptr) return E_FAIL;
  ComPtr<INetFwAuthorizedApplications> apps;
  HRESULT hr = m_pProfile->get_AuthorizedApplications(apps.Receive());
  if (FAILED(hr)) return hr;
  ScopedBstr image(imagePath);
  if (image.Get() == nullptr) return E_OUTOFMEMORY;

  ComPtr<INetFwAuthorizedApplication> app;
  if (FAILED(apps->Item(image.Get(), app.Receive()))) return S_OK;  // not listed
  VARIANT_BOOL appEnabled = VARIANT_FALSE;
  hr = app->get_Enabled(&appEnabled);
  if (FAILED(hr)) return hr;
  enabled = appEnabled != VARIANT_FALSE;
  return S_OK;
}

HRESULT CWindowsFirewall::AddApp(LPCWSTR imagePath, LPCWSTR name) {
  if (m_pProfile == nullptr) return E_FAIL;
  bool enabled = false;
  HRESULT hr = IsAppEnabled(imagePath, enabled);
  if (FAILED(hr)) return hr;
  // An entry that is listed but disabled does not stop here; it goes on to Add like an unlisted
  // one.
  if (enabled) return S_OK;

  ComPtr<INetFwAuthorizedApplications> apps;
  hr = m_pProfile->get_AuthorizedApplications(apps.Receive());
  if (FAILED(hr)) return hr;
  ComPtr<INetFwAuthorizedApplication> app;
  hr = CoCreateInstance(CLSID_NetFwAuthorizedApplication, nullptr, CLSCTX_INPROC_SERVER,
                        IID_INetFwAuthorizedApplication, reinterpret_cast<void**>(app.Receive()));
  if (FAILED(hr)) return hr;

  ScopedBstr image(imagePath);
  if (image.Get() == nullptr) return E_OUTOFMEMORY;
  hr = app->put_ProcessImageFileName(image.Get());
  if (FAILED(hr)) return hr;
  ScopedBstr appName(name);
  if (SysStringLen(appName.Get()) == 0) return E_OUTOFMEMORY;
  hr = app->put_Name(appName.Get());
  if (FAILED(hr)) return hr;
  return apps->Add(app.Get());
}

// Clearing the pointer makes a second call do nothing and makes later queries return E_FAIL.
void CWindowsFirewall::ReleaseProfile() {
  if (m_pProfile != nullptr) m_pProfile->Release();
  m_pProfile = nullptr;
}
