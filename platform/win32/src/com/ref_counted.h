// Reference counting for the layer's COM objects: a class derives from
// RefCounted<Interfaces...> and writes only QueryInterface.
#pragma once

#include <atomic>

#include "win32/com.h"

namespace winlayer {

template <class... Interfaces>
class RefCounted : public Interfaces... {
 public:
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  RefCounted() = default;
  virtual ~RefCounted() = default;
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

 private:
  std::atomic<ULONG> references_{1};
};

// Hands out `object` (already counted for the caller) as the interface asked for, or
// releases it. The usual tail of a class factory.
template <class Object>
HRESULT HandOut(Object* object, REFIID riid, void** ppv) {
  HRESULT hr = object->QueryInterface(riid, ppv);
  object->Release();
  return hr;
}

}  // namespace winlayer
