// The firewall manager (INetFwMgr) and its local policy (INetFwPolicy).
#include <new>

#include "core/machine.h"
#include "firewall/dispatch_object.h"
#include "firewall/firewall_objects.h"
#include "firewall/firewall_store.h"

namespace winlayer {
namespace {

// Object pointers handed out through an out parameter.
template <class T>
HRESULT ReturnObject(T* object, T** out) {
  // The object is made before the out pointer is checked, so it must be released here or it would
  // leak. A null object means its creation failed, which becomes E_OUTOFMEMORY.
  if (!out) {
    if (object) object->Release();
    return E_POINTER;
  }
  *out = object;
  return object ? S_OK : E_OUTOFMEMORY;
}

// Holds no state: each call makes a new profile object, and profiles of one type share their
// settings through the registry.
class FirewallPolicy final : public DispatchObject<INetFwPolicy> {
 public:
  FirewallPolicy() : DispatchObject(IID_INetFwPolicy) {}
  HRESULT STDMETHODCALLTYPE get_CurrentProfile(INetFwProfile** profile) override {
    return ReturnObject(NewFirewallProfile(NET_FW_PROFILE_STANDARD), profile);
  }
  HRESULT STDMETHODCALLTYPE GetProfileByType(NET_FW_PROFILE_TYPE type, INetFwProfile** profile) override {
    // The current profile is mapped first so that it passes the check below. The check matters
    // because FirewallStore would take an unknown type for the standard profile.
    if (type == NET_FW_PROFILE_CURRENT) type = NET_FW_PROFILE_STANDARD;
    if (type != NET_FW_PROFILE_DOMAIN && type != NET_FW_PROFILE_STANDARD) return E_INVALIDARG;
    return ReturnObject(NewFirewallProfile(type), profile);
  }
};

class FirewallManager final : public DispatchObject<INetFwMgr> {
 public:
  FirewallManager() : DispatchObject(IID_INetFwMgr) {}
  HRESULT STDMETHODCALLTYPE get_LocalPolicy(INetFwPolicy** localPolicy) override {
    return ReturnObject(NewFirewallPolicy(), localPolicy);
  }
  // A machine of the layer is never joined to a domain.
  HRESULT STDMETHODCALLTYPE get_CurrentProfileType(NET_FW_PROFILE_TYPE* profileType) override {
    if (!profileType) return E_POINTER;
    *profileType = NET_FW_PROFILE_STANDARD;
    return S_OK;
  }
  // Covers both profiles at once. Profile objects that are still held stay usable: their switches
  // read as the defaults and their application lists as empty.
  HRESULT STDMETHODCALLTYPE RestoreDefaults() override { return FromRegistry(FirewallStore::RestoreDefaults()); }
  HRESULT STDMETHODCALLTYPE IsPortAllowed(BSTR, NET_FW_IP_VERSION, LONG, BSTR, NET_FW_IP_PROTOCOL, VARIANT*,
                                          VARIANT*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE IsIcmpTypeAllowed(NET_FW_IP_VERSION, BSTR, BYTE, VARIANT*, VARIANT*) override {
    return E_NOTIMPL;
  }
};

}  // namespace

INetFwPolicy* NewFirewallPolicy() { return new (std::nothrow) FirewallPolicy(); }

HRESULT CreateFirewallManager(REFIID riid, void** ppv) {
  // Checked before anything is made, so a caller sees a missing service and not a manager that
  // fails later. Only the text "0" turns the firewall off.
  if (CurrentMachine().Setting("Firewall", "Available", "1") == "0")
    return HRESULT_FROM_WIN32(ERROR_SERVICE_DOES_NOT_EXIST);
  auto* manager = new (std::nothrow) FirewallManager();
  if (!manager) return E_OUTOFMEMORY;
  return HandOut(manager, riid, ppv);
}

}  // namespace winlayer
