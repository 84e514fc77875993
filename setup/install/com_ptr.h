// Owns one COM interface pointer and releases it.
#pragma once

#include "win32/api.h"

template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { Reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;

  T* operator->() const { return m_ptr; }
  T* Get() const { return m_ptr; }
  // For calls that hand out a new reference: releases what is held first.
  T** Receive() {
    Reset();
    return &m_ptr;
  }
  void Reset() {
    if (m_ptr != nullptr) m_ptr->Release();
    m_ptr = nullptr;
  }

 private:
  T* m_ptr = nullptr;
};
