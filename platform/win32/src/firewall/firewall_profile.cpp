// A firewall profile (INetFwProfile): its switches and its authorized applications.
#include <new>

#include "firewall/dispatch_object.h"
#include "firewall/firewall_objects.h"
#include "firewall/firewall_store.h"

namespace winlayer {
namespace {

// Caches nothing: getters read the registry and setters write it, so two objects for one profile
// see each other's changes.
class FirewallProfile final : public DispatchObject<INetFwProfile> {
 public:
  explicit FirewallProfile(NET_FW_PROFILE_TYPE type) : DispatchObject(IID_INetFwProfile), store_(type) {}

  HRESULT STDMETHODCALLTYPE get_Type(NET_FW_PROFILE_TYPE* type) override {
    if (!type) return E_POINTER;
    *type = store_.Profile();
    return S_OK;
  }
  // The fallback is the default setting: with nothing stored the firewall reads as on, while the
  // three switches below read as off.
  HRESULT STDMETHODCALLTYPE get_FirewallEnabled(VARIANT_BOOL* on) override { return Get(L"EnableFirewall", true, on); }
  HRESULT STDMETHODCALLTYPE put_FirewallEnabled(VARIANT_BOOL on) override { return Put(L"EnableFirewall", on); }
  HRESULT STDMETHODCALLTYPE get_ExceptionsNotAllowed(VARIANT_BOOL* on) override {
    return Get(L"DoNotAllowExceptions", false, on);
  }
  HRESULT STDMETHODCALLTYPE put_ExceptionsNotAllowed(VARIANT_BOOL on) override {
    return Put(L"DoNotAllowExceptions", on);
  }
  HRESULT STDMETHODCALLTYPE get_NotificationsDisabled(VARIANT_BOOL* on) override {
    return Get(L"DisableNotifications", false, on);
  }
  HRESULT STDMETHODCALLTYPE put_NotificationsDisabled(VARIANT_BOOL on) override {
    return Put(L"DisableNotifications", on);
  }
  HRESULT STDMETHODCALLTYPE get_UnicastResponsesToMulticastBroadcastDisabled(VARIANT_BOOL* on) override {
    return Get(L"DisableUnicastResponsesToMulticastBroadcast", false, on);
  }
  HRESULT STDMETHODCALLTYPE put_UnicastResponsesToMulticastBroadcastDisabled(VARIANT_BOOL on) override {
    return Put(L"DisableUnicastResponsesToMulticastBroadcast", on);
  }
  // These four parts are not supported; the out pointer is left untouched, so callers must check
  // the result.
  HRESULT STDMETHODCALLTYPE get_RemoteAdminSettings(INetFwRemoteAdminSettings**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_IcmpSettings(INetFwIcmpSettings**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_GloballyOpenPorts(INetFwOpenPorts**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Services(INetFwServices**) override { return E_NOTIMPL; }
  // Each call makes a new collection, bound to the same profile's registry key.
  HRESULT STDMETHODCALLTYPE get_AuthorizedApplications(INetFwAuthorizedApplications** apps) override {
    if (!apps) return E_POINTER;
    *apps = NewAuthorizedApplications(store_.Profile());
    return *apps ? S_OK : E_OUTOFMEMORY;
  }

 private:
  // A registry failure does not reach the caller: a switch that is missing, unreadable or not a
  // DWORD gives the fallback. With no "EnableFirewall" value, get_FirewallEnabled returns S_OK and
  // VARIANT_TRUE.
  HRESULT Get(const wchar_t* name, bool fallback, VARIANT_BOOL* out) const {
    if (!out) return E_POINTER;
    *out = store_.Switch(name, fallback) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  // Nonzero values count as on, so both VARIANT_TRUE (-1) and a plain 1 are stored as 1. Unlike
  // Get, a registry error is returned.
  HRESULT Put(const wchar_t* name, VARIANT_BOOL on) const { return FromRegistry(store_.SetSwitch(name, on != VARIANT_FALSE)); }

  FirewallStore store_;
};

}  // namespace

// Returns null when memory runs out; ReturnObject turns that into E_OUTOFMEMORY.
INetFwProfile* NewFirewallProfile(NET_FW_PROFILE_TYPE type) { return new (std::nothrow) FirewallProfile(type); }

}  // namespace winlayer
