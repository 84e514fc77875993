// Registry values through SHGetValueW/SHSetValueW/SHDeleteKeyW.
#include "support/registry_helpers.h"

#include <cwchar>

DWORD RegistryReadDword(HKEY root, LPCWSTR subkey, LPCWSTR name, DWORD defaultValue) {
  DWORD value = defaultValue;
  DWORD size = sizeof(value);
  SHGetValueW(root, subkey, name, nullptr, &value, &size);
  return value;
}

bool RegistryReadString(HKEY root, LPCWSTR subkey, LPCWSTR name, LPWSTR buffer, DWORD size) {
  // MAX_PATH is taken as a count of characters; every other size as bytes.
  const DWORD bytes = size == MAX_PATH ? MAX_PATH * sizeof(WCHAR) : size;
  if (bytes < sizeof(WCHAR)) return false;
  // One character less than the buffer holds, so a zeroed buffer stays terminated.
  DWORD asked = bytes - sizeof(WCHAR);
  return SHGetValueW(root, subkey, name, nullptr, buffer, &asked) == ERROR_SUCCESS;
}

bool RegistryWriteString(HKEY root, LPCWSTR subkey, LPCWSTR name, LPCWSTR text) {
  const DWORD bytes = DWORD((wcslen(text) + 1) * sizeof(WCHAR));
  return SHSetValueW(root, subkey, name, REG_SZ, text, bytes) == ERROR_SUCCESS;
}

bool RegistryDeleteKey(HKEY root, LPCWSTR subkey) { return SHDeleteKeyW(root, subkey) == ERROR_SUCCESS; }
