// Copying results into callers' buffers the way the Windows functions do.
#pragma once

#include <algorithm>
#include <string_view>

#include "win32/types.h"

namespace winlayer {

// The common rule of GetFullPathNameW, GetTempPathW, GetEnvironmentVariableW ...: when the
// text and its zero fit, copy them and return the length; otherwise return the size needed
// (length + 1) and leave the buffer alone.
inline DWORD CopyOrNeeded(std::wstring_view text, LPWSTR buffer, DWORD size) {
  if (!buffer || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = 0;
  return static_cast<DWORD>(text.size());
}

// Copies at most size - 1 characters and a zero; returns the characters copied.
inline size_t CopyTruncated(std::wstring_view text, LPWSTR buffer, size_t size) {
  if (!buffer || size == 0) return 0;
  size_t n = std::min(text.size(), size - 1);
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), buffer);
  buffer[n] = 0;
  return n;
}

}  // namespace winlayer
