// An authorized application (INetFwAuthorizedApplication): a new one made with
// CoCreateInstance, or an entry of a profile's list, whose changes are stored at once.
#include <new>
#include <optional>

#include "core/unicode.h"
#include "firewall/dispatch_object.h"
#include "firewall/firewall_objects.h"
#include "firewall/firewall_store.h"

namespace winlayer {
namespace {

// Getters answer from entry_, not from the registry. Setters that change the entry update entry_
// first and then call Store, which writes the whole entry.
class AuthorizedApplication final : public DispatchObject<INetFwAuthorizedApplication> {
 public:
  AuthorizedApplication(std::optional<FirewallStore> store, AppEntry entry)
      : DispatchObject(IID_INetFwAuthorizedApplication), store_(store), entry_(std::move(entry)) {}

  HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) override { return ReturnString(entry_.name, name); }
  HRESULT STDMETHODCALLTYPE put_Name(BSTR name) override {
    entry_.name = FromBstr(name);
    return Store();
  }
  HRESULT STDMETHODCALLTYPE get_ProcessImageFileName(BSTR* image) override { return ReturnString(entry_.image, image); }
  HRESULT STDMETHODCALLTYPE put_ProcessImageFileName(BSTR image) override {
    std::wstring path = FromBstr(image);
    if (path.empty()) return E_INVALIDARG;
    // A listed entry moves to its new path.
    if (store_ && !EqualNoCase(path, entry_.image)) store_->Remove(entry_.image);
    // Values are named by path, so a changed path needs the old value deleted as well as a new one
    // written. A path that differs only in case skips the deletion, because Put replaces that
    // value.
    entry_.image = path;
    return Store();
  }
  HRESULT STDMETHODCALLTYPE get_IpVersion(NET_FW_IP_VERSION* version) override {
    if (!version) return E_POINTER;
    *version = NET_FW_IP_VERSION_ANY;
    return S_OK;
  }
  // An entry has no field for the IP version, so the one accepted value needs no storing.
  HRESULT STDMETHODCALLTYPE put_IpVersion(NET_FW_IP_VERSION version) override {
    return version == NET_FW_IP_VERSION_ANY ? S_OK : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_Scope(NET_FW_SCOPE* scope) override {
    if (!scope) return E_POINTER;
    *scope = entry_.scope;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Scope(NET_FW_SCOPE scope) override {
    // A custom scope means nothing without its addresses, so it is set through put_RemoteAddresses
    // instead.
    if (scope != NET_FW_SCOPE_ALL && scope != NET_FW_SCOPE_LOCAL_SUBNET) return E_INVALIDARG;
    entry_.scope = scope;
    entry_.remoteAddresses = scope == NET_FW_SCOPE_ALL ? L"*" : L"LocalSubnet";
    return Store();
  }
  HRESULT STDMETHODCALLTYPE get_RemoteAddresses(BSTR* addresses) override {
    return ReturnString(entry_.remoteAddresses, addresses);
  }
  HRESULT STDMETHODCALLTYPE put_RemoteAddresses(BSTR addresses) override {
    std::wstring text = FromBstr(addresses);
    // A colon separates the stored fields: "fe80::1" would come back from ParseEntry as the scope
    // "fe80" with an empty state.
    if (text.empty() || text.find(L':') != std::wstring::npos) return E_INVALIDARG;
    entry_.scope = ScopeOfAddresses(text);
    entry_.remoteAddresses = entry_.scope == NET_FW_SCOPE_LOCAL_SUBNET ? L"LocalSubnet" : text;
    return Store();
  }
  HRESULT STDMETHODCALLTYPE get_Enabled(VARIANT_BOOL* enabled) override {
    if (!enabled) return E_POINTER;
    *enabled = entry_.enabled ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Enabled(VARIANT_BOOL enabled) override {
    entry_.enabled = enabled != VARIANT_FALSE;
    return Store();
  }

 private:
  // Without a store, or while the image path is empty, this succeeds without writing. A new
  // application can therefore have its properties set in whatever order before it is added to a
  // list.
  HRESULT Store() const { return store_ && !entry_.image.empty() ? FromRegistry(store_->Put(entry_)) : S_OK; }

  std::optional<FirewallStore> store_;  // set for an entry of a profile's list
  AppEntry entry_;
};

}  // namespace

HRESULT CreateAuthorizedApplication(REFIID riid, void** ppv) {
  auto* app = new (std::nothrow) AuthorizedApplication(std::nullopt, AppEntry{});
  if (!app) return E_OUTOFMEMORY;
  return HandOut(app, riid, ppv);
}

// The store is what makes the entry a listed one; the caller gets null when memory runs out.
INetFwAuthorizedApplication* NewListedApplication(NET_FW_PROFILE_TYPE profile, const AppEntry& entry) {
  return new (std::nothrow) AuthorizedApplication(FirewallStore(profile), entry);
}

}  // namespace winlayer
