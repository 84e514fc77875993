#include "registry/value_data.h"

#include <cstring>

#include "core/unicode.h"
#include "win32/errors.h"
#include "win32/registry.h"

namespace winlayer {

bool IsStringType(DWORD type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ || type == REG_LINK;
}

std::string StoredFromCaller(DWORD type, const BYTE* data, DWORD size) {
  if (!data || !size) return {};
  if (!IsStringType(type)) return std::string(reinterpret_cast<const char*>(data), size);
  std::wstring text(size / sizeof(WCHAR), L'\0');
  std::memcpy(text.data(), data, text.size() * sizeof(WCHAR));
  return ToUtf16Bytes(text);
}

std::string CallerFromStored(DWORD type, const std::string& stored) {
  if (!IsStringType(type)) return stored;
  std::wstring text = FromUtf16Bytes(stored);
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(WCHAR));
}

LONG DeliverData(const std::string& data, LPBYTE out, LPDWORD size) {
  if (out && !size) return ERROR_INVALID_PARAMETER;
  if (!size) return ERROR_SUCCESS;
  DWORD room = *size;
  *size = static_cast<DWORD>(data.size());
  if (!out) return ERROR_SUCCESS;
  if (room < data.size()) {
    // Windows leaves the buffer's content undefined then. It gets the part that fits (no
    // terminator), so a caller that ignores the result reads a cut value, as it can on Windows.
    std::memcpy(out, data.data(), room);
    return ERROR_MORE_DATA;
  }
  std::memcpy(out, data.data(), data.size());
  return ERROR_SUCCESS;
}

}  // namespace winlayer
