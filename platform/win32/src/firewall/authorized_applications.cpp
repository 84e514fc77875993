// A profile's authorized applications (INetFwAuthorizedApplications), read from and
// written to the registry on every call, so other processes' changes show at once.
#include <new>

#include "firewall/dispatch_object.h"
#include "firewall/firewall_objects.h"
#include "firewall/firewall_store.h"

namespace winlayer {
namespace {

// The entry an application object describes, read through its own interface.
HRESULT EntryOf(INetFwAuthorizedApplication* app, AppEntry& entry) {
  // These start as null so that the frees at the end also work after an early failure;
  // SysFreeString ignores null.
  BSTR image = nullptr, name = nullptr, addresses = nullptr;
  VARIANT_BOOL enabled = VARIANT_TRUE;
  // The calls stop at the first failure, and entry is filled only when all four have succeeded.
  HRESULT hr = app->get_ProcessImageFileName(&image);
  if (SUCCEEDED(hr)) hr = app->get_Name(&name);
  if (SUCCEEDED(hr)) hr = app->get_RemoteAddresses(&addresses);
  if (SUCCEEDED(hr)) hr = app->get_Enabled(&enabled);
  if (SUCCEEDED(hr)) {
    entry.image = FromBstr(image);
    entry.name = FromBstr(name);
    entry.remoteAddresses = FromBstr(addresses);
    // The scope is derived from the addresses instead of being asked for, so the two fields of the
    // entry agree.
    entry.scope = ScopeOfAddresses(entry.remoteAddresses);
    entry.enabled = enabled != VARIANT_FALSE;
  }
  SysFreeString(image);
  SysFreeString(name);
  SysFreeString(addresses);
  return hr;
}

class AuthorizedApplications final : public DispatchObject<INetFwAuthorizedApplications> {
 public:
  explicit AuthorizedApplications(NET_FW_PROFILE_TYPE profile)
      : DispatchObject(IID_INetFwAuthorizedApplications), store_(profile) {}

  // Counts the entries that parse, the same ones the enumerator hands out; malformed values are
  // left out.
  HRESULT STDMETHODCALLTYPE get_Count(long* count) override {
    if (!count) return E_POINTER;
    *count = static_cast<long>(store_.Applications().size());
    return S_OK;
  }
  // Stores a copy of what the object describes. An object from CreateAuthorizedApplication stays
  // unlisted afterwards, so later changes to it do not reach the list; Item returns one whose
  // changes do.
  HRESULT STDMETHODCALLTYPE Add(INetFwAuthorizedApplication* app) override {
    if (!app) return E_POINTER;
    AppEntry entry;
    HRESULT hr = EntryOf(app, entry);
    if (FAILED(hr)) return hr;
    // The path becomes the value's name, and an empty name would address the key's default value.
    if (entry.image.empty()) return E_INVALIDARG;
    return FromRegistry(store_.Put(entry));
  }
  HRESULT STDMETHODCALLTYPE Remove(BSTR imageFileName) override {
    return FromRegistry(store_.Remove(FromBstr(imageFileName)));
  }
  HRESULT STDMETHODCALLTYPE Item(BSTR imageFileName, INetFwAuthorizedApplication** app) override {
    if (!app) return E_POINTER;
    *app = nullptr;
    auto entry = store_.Find(FromBstr(imageFileName));
    // A missing entry, an unparsable one and a list key that cannot be opened give the same error,
    // since Find returns nothing for each.
    if (!entry) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    *app = NewListedApplication(store_.Profile(), *entry);
    return *app ? S_OK : E_OUTOFMEMORY;
  }
  // The list is read here, once; entries added later show only in a new enumerator.
  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** newEnum) override {
    if (!newEnum) return E_POINTER;
    *newEnum = NewApplicationEnumerator(store_.Profile(), store_.Applications());
    return *newEnum ? S_OK : E_OUTOFMEMORY;
  }

 private:
  FirewallStore store_;
};

}  // namespace

INetFwAuthorizedApplications* NewAuthorizedApplications(NET_FW_PROFILE_TYPE profile) {
  return new (std::nothrow) AuthorizedApplications(profile);
}

}  // namespace winlayer
