// The shell light-weight utility library's registry helpers.
#include "registry/key_handle.h"
#include "registry/value_data.h"
#include "registry/value_query.h"
#include "win32/errors.h"
#include "win32/registry.h"

// Reads the whole value into a local string first, so *pdwType is filled in even when the caller's
// buffer is too small. The call then ends with DeliverData's result: ERROR_MORE_DATA, with the
// needed byte count in *pcbData.
LSTATUS WINAPI SHGetValueW(HKEY hkey, LPCWSTR pszSubKey, LPCWSTR pszValue, DWORD* pdwType, void* pvData,
                           DWORD* pcbData) {
  if (pvData && !pcbData) return ERROR_INVALID_PARAMETER;
  DWORD type = 0;
  std::string data;
  if (LSTATUS status = winlayer::QueryValueExpanded(hkey, pszSubKey, pszValue, &type, &data)) return status;
  if (pdwType) *pdwType = type;
  return winlayer::DeliverData(data, static_cast<LPBYTE>(pvData), pcbData);
}

LSTATUS WINAPI SHSetValueW(HKEY hkey, LPCWSTR pszSubKey, LPCWSTR pszValue, DWORD dwType, LPCVOID pvData,
                           DWORD cbData) {
  HKEY key = nullptr;
  LSTATUS status = RegCreateKeyExW(hkey, pszSubKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
  if (status) return status;
  status = RegSetValueExW(key, pszValue, 0, dwType, static_cast<const BYTE*>(pvData), cbData);
  // The result of the close is dropped, so the caller gets the status of the write.
  RegCloseKey(key);
  return status;
}

LSTATUS WINAPI SHDeleteKeyW(HKEY hkey, LPCWSTR pszSubKey) {
  // A null and an empty name are treated alike: both reach RegDeleteTreeW as a null subkey, which
  // addresses hkey itself.
  if (!pszSubKey || !*pszSubKey) return RegDeleteTreeW(hkey, nullptr);
  return RegDeleteTreeW(hkey, pszSubKey);
}

LSTATUS WINAPI SHDeleteValueW(HKEY hkey, LPCWSTR pszSubKey, LPCWSTR pszValue) {
  HKEY key = nullptr;
  // Opens where SHSetValueW creates, so a missing key comes back as an error and is not made.
  LSTATUS status = RegOpenKeyExW(hkey, pszSubKey, 0, KEY_SET_VALUE, &key);
  if (status) return status;
  status = RegDeleteValueW(key, pszValue);
  RegCloseKey(key);
  return status;
}

LSTATUS WINAPI SHDeleteEmptyKeyW(HKEY hkey, LPCWSTR pszSubKey) {
  HKEY key = nullptr;
  LSTATUS status = RegOpenKeyExW(hkey, pszSubKey, 0, KEY_READ, &key);
  if (status) return status;
  DWORD subkeys = 0, values = 0;
  status = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                            nullptr, nullptr);
  RegCloseKey(key);
  if (status) return status;
  // One subkey or one value is enough to refuse the delete.
  if (subkeys || values) return 1020;  // ERROR_KEY_HAS_CHILDREN
  return RegDeleteKeyW(hkey, pszSubKey);
}
