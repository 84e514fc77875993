// Registry values through the shell's registry helpers, on keys opened in the 32-bit view:
// the 64-bit build then reads and writes the same keys as the 32-bit program does on
// 64-bit Windows (the flag changes nothing for a 32-bit program or for shared keys).
#include "support/registry_helpers.h"

#include <cwchar>
#include <string>

namespace {

// Owns an open registry key.
class RegistryKey {
 public:
  RegistryKey() = default;
  ~RegistryKey() {
    if (m_key) RegCloseKey(m_key);
  }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  bool Open(HKEY root, LPCWSTR subkey, REGSAM access) {
    return RegOpenKeyExW(root, subkey, 0, access | KEY_WOW64_32KEY, &m_key) == ERROR_SUCCESS;
  }
  bool Create(HKEY root, LPCWSTR subkey, REGSAM access) {
    return RegCreateKeyExW(root, subkey, 0, nullptr, 0, access | KEY_WOW64_32KEY, nullptr, &m_key, nullptr) ==
           ERROR_SUCCESS;
  }
  HKEY Get() const { return m_key; }

 private:
  HKEY m_key = nullptr;
};

}  // namespace

DWORD RegistryReadDword(HKEY root, LPCWSTR subkey, LPCWSTR name, DWORD defaultValue) {
  DWORD value = defaultValue;
  DWORD size = sizeof(value);
  RegistryKey key;
  if (key.Open(root, subkey, KEY_QUERY_VALUE)) SHGetValueW(key.Get(), nullptr, name, nullptr, &value, &size);
  return value;
}

bool RegistryReadString(HKEY root, LPCWSTR subkey, LPCWSTR name, LPWSTR buffer, DWORD size) {
  // MAX_PATH is taken as a count of characters; every other size as bytes.
  const DWORD bytes = size == MAX_PATH ? MAX_PATH * sizeof(WCHAR) : size;
  if (bytes < sizeof(WCHAR)) return false;
  // One character less than the buffer holds, so a zeroed buffer stays terminated.
  DWORD asked = bytes - sizeof(WCHAR);
  RegistryKey key;
  return key.Open(root, subkey, KEY_QUERY_VALUE) &&
         SHGetValueW(key.Get(), nullptr, name, nullptr, buffer, &asked) == ERROR_SUCCESS;
}

bool RegistryWriteString(HKEY root, LPCWSTR subkey, LPCWSTR name, LPCWSTR text) {
  const DWORD bytes = DWORD((wcslen(text) + 1) * sizeof(WCHAR));
  RegistryKey key;
  return key.Create(root, subkey, KEY_SET_VALUE) &&
         RegSetValueExW(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes) == ERROR_SUCCESS;
}

bool RegistryDeleteKey(HKEY root, LPCWSTR subkey) {
  // The key is deleted from its parent, opened in the chosen view.
  const std::wstring path = subkey;
  const size_t slash = path.find_last_of(L'\\');
  const std::wstring parent = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
  const std::wstring leaf = slash == std::wstring::npos ? path : path.substr(slash + 1);
  RegistryKey key;
  return key.Open(root, parent.c_str(), KEY_ALL_ACCESS) && SHDeleteKeyW(key.Get(), leaf.c_str()) == ERROR_SUCCESS;
}
