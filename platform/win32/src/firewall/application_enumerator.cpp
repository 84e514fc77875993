// The enumerator of a profile's authorized applications: a snapshot of the list, handed
// out one VT_DISPATCH entry at a time.
#include <new>

#include "com/ref_counted.h"
#include "firewall/firewall_objects.h"

namespace winlayer {
namespace {

// The list is fixed at creation, but the objects handed out are listed entries, so changing one
// writes to the registry.
class ApplicationEnumerator final : public RefCounted<IEnumVARIANT> {
 public:
  ApplicationEnumerator(NET_FW_PROFILE_TYPE profile, std::vector<AppEntry> entries, size_t next = 0)
      : profile_(profile), entries_(std::move(entries)), next_(next) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IEnumVARIANT) {
      *ppv = static_cast<IEnumVARIANT*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE Next(ULONG celt, VARIANT* rgVar, ULONG* pCeltFetched) override {
    // The count may be left out only when at most one item is asked for.
    if (!rgVar || (celt > 1 && !pCeltFetched)) return E_INVALIDARG;
    ULONG fetched = 0;
    for (; fetched < celt && next_ < entries_.size(); ++fetched, ++next_) {
      // The slots are treated as uninitialized output: what they held before is not released.
      VariantInit(&rgVar[fetched]);
      INetFwAuthorizedApplication* app = NewListedApplication(profile_, entries_[next_]);
      if (!app) return E_OUTOFMEMORY;
      rgVar[fetched].vt = VT_DISPATCH;
      // No AddRef here: the new object's own reference passes to the caller in the variant.
      rgVar[fetched].pdispVal = app;
    }
    if (pCeltFetched) *pCeltFetched = fetched;
    return fetched == celt ? S_OK : S_FALSE;
  }
  // With 5 entries and next_ at 3, Skip(4) stops at 5 and returns S_FALSE, while Skip(2) also
  // reaches 5 but returns S_OK.
  HRESULT STDMETHODCALLTYPE Skip(ULONG celt) override {
    size_t left = entries_.size() - next_;
    next_ += celt < left ? celt : left;
    return celt <= left ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    next_ = 0;
    return S_OK;
  }
  // The clone starts at the current position, and the two then advance independently.
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** ppEnum) override {
    if (!ppEnum) return E_POINTER;
    *ppEnum = new (std::nothrow) ApplicationEnumerator(profile_, entries_, next_);
    return *ppEnum ? S_OK : E_OUTOFMEMORY;
  }

 private:
  NET_FW_PROFILE_TYPE profile_;
  std::vector<AppEntry> entries_;
  // Stays within 0 and entries_.size(), which keeps the subtraction in Skip from wrapping.
  size_t next_;
};

}  // namespace

IEnumVARIANT* NewApplicationEnumerator(NET_FW_PROFILE_TYPE profile, std::vector<AppEntry> entries) {
  return new (std::nothrow) ApplicationEnumerator(profile, std::move(entries));
}

}  // namespace winlayer
