// Owns one Win32 kernel handle and closes it when replaced or destroyed.
#pragma once

#include <utility>

#include "win32/api.h"

// Move-only, so that two objects never close the same handle. Null alone means "no handle";
// INVALID_HANDLE_VALUE would count as a held one.
class Win32Handle {
 public:
  Win32Handle() = default;
  explicit Win32Handle(HANDLE handle) : handle(handle) {}
  ~Win32Handle() { reset(); }
  Win32Handle(Win32Handle&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
  Win32Handle& operator=(Win32Handle&& other) noexcept {
    if (this != &other) reset(std::exchange(other.handle, nullptr));
    return *this;
  }
  Win32Handle(const Win32Handle&) = delete;
  Win32Handle& operator=(const Win32Handle&) = delete;

  // Lends the handle; the object still closes it.
  HANDLE get() const { return handle; }
  explicit operator bool() const { return handle != nullptr; }
  // Closes the old handle first, so the replacement must not be the handle already held. Without
  // an argument the object ends up empty.
  void reset(HANDLE replacement = nullptr) {
    if (handle) CloseHandle(handle);
    handle = replacement;
  }

 private:
  HANDLE handle = nullptr;
};
