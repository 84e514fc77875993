// Setting, reading and deleting values.
#include <cstring>
#include <cwchar>
#include <vector>

#include "registry/key_handle.h"
#include "registry/value_data.h"
#include "registry/value_query.h"
#include "win32/errors.h"
#include "win32/registry.h"
#include "win32/system.h"

using winlayer::KeyTarget;
using winlayer::RegKey;

namespace {

// A key that vanished under an open handle reports ERROR_KEY_DELETED, a missing subkey
// ERROR_FILE_NOT_FOUND.
LSTATUS MissingKey(const KeyTarget& target, LPCWSTR subKey) {
  // A predefined root also counts as not found, since HKEY_CLASSES_ROOT stands for a path that may
  // not exist yet.
  return (subKey && *subKey) || target.predefined ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
}

// Copies type and data out while the hive is being read, with the data already in the caller's
// form. On failure both outputs keep their previous content.
LSTATUS ReadValue(HKEY hKey, LPCWSTR subKey, LPCWSTR name, DWORD* type, std::string* data) {
  KeyTarget target;
  if (LSTATUS status = winlayer::Locate(hKey, subKey, 0, &target)) return status;
  if (!(subKey && *subKey) && !winlayer::Allows(target, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  return target.Store().Read([&](RegKey& root) {
    RegKey* key = winlayer::Walk(root, target.Physical());
    if (!key) return MissingKey(target, subKey);
    // A null name means the default value, stored under the empty name.
    auto* value = key->Value(name ? name : L"");
    if (!value) return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
    *type = value->type;
    *data = winlayer::CallerFromStored(value->type, value->data);
    return static_cast<LSTATUS>(ERROR_SUCCESS);
  });
}

bool TypeAllowed(DWORD type, DWORD flags) {
  switch (type) {
    case REG_NONE: return flags & RRF_RT_REG_NONE;
    case REG_SZ: return flags & RRF_RT_REG_SZ;
    // An unexpanded REG_EXPAND_SZ must be allowed by its own flag. Otherwise it counts as REG_SZ,
    // the type QueryValueExpanded turns it into.
    case REG_EXPAND_SZ: return flags & ((flags & RRF_NOEXPAND) ? RRF_RT_REG_EXPAND_SZ : RRF_RT_REG_SZ);
    case REG_BINARY: return flags & RRF_RT_REG_BINARY;
    case REG_DWORD: return flags & RRF_RT_REG_DWORD;
    case REG_MULTI_SZ: return flags & RRF_RT_REG_MULTI_SZ;
    case REG_QWORD: return flags & RRF_RT_REG_QWORD;
    // A type without a flag of its own passes only when the caller accepts all types.
    default: return (flags & RRF_RT_ANY) == RRF_RT_ANY;
  }
}

std::wstring WideOf(const std::string& data) {
  // The division drops leftover bytes that do not make up a whole character.
  std::wstring text(data.size() / sizeof(WCHAR), L'\0');
  std::wmemcpy(text.data(), reinterpret_cast<const wchar_t*>(data.data()), text.size());
  return text;
}

std::string BytesOf(const std::wstring& text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(WCHAR));
}

}  // namespace

namespace winlayer {

std::string ExpandedData(const std::string& data) {
  std::wstring text = WideOf(data);
  while (!text.empty() && text.back() == 0) text.pop_back();
  // The first call only asks for the size, the second fills a buffer of that size.
  DWORD needed = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
  std::wstring expanded(needed, L'\0');
  ExpandEnvironmentStringsW(text.c_str(), expanded.data(), needed);
  // Cuts at the first zero but keeps that zero, so the expanded text "ab" comes back as three
  // characters.
  return BytesOf(expanded.substr(0, std::wcslen(expanded.c_str()) + 1));
}

LSTATUS QueryValueExpanded(HKEY hKey, LPCWSTR subKey, LPCWSTR name, DWORD* type, std::string* data) {
  LSTATUS status = ReadValue(hKey, subKey, name, type, data);
  if (status == ERROR_SUCCESS && *type == REG_EXPAND_SZ) {
    *data = ExpandedData(*data);
    *type = REG_SZ;
  }
  return status;
}

}  // namespace winlayer

LSTATUS WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  // Null data is accepted with a length of zero, which sets an empty value.
  if (!lpData && cbData) return ERROR_NOACCESS;
  KeyTarget target;
  if (LSTATUS status = winlayer::Locate(hKey, nullptr, 0, &target)) return status;
  if (!winlayer::Allows(target, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  // Converted before Modify, so the exclusive access to the hive does not last through this work.
  std::string stored = winlayer::StoredFromCaller(dwType, lpData, cbData);
  return target.Store().Modify([&](RegKey& root, bool& changed) {
    RegKey* key = winlayer::Walk(root, target.Physical());
    if (!key) return MissingKey(target, nullptr);
    key->SetValue(lpValueName ? lpValueName : L"", dwType, stored);
    // Set even when the new data equals the old, so a successful call writes the hive.
    changed = true;
    return static_cast<LSTATUS>(ERROR_SUCCESS);
  });
}

LSTATUS WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                                LPDWORD lpcbData) {
  // Without a size there is no limit for writing into the buffer. A null buffer goes on to
  // DeliverData.
  if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
  DWORD type = 0;
  std::string data;
  if (LSTATUS status = ReadValue(hKey, nullptr, lpValueName, &type, &data)) return status;
  if (lpType) *lpType = type;
  return winlayer::DeliverData(data, lpData, lpcbData);
}

LSTATUS WINAPI RegGetValueW(HKEY hkey, LPCWSTR lpSubKey, LPCWSTR lpValue, DWORD dwFlags, LPDWORD pdwType,
                            PVOID pvData, LPDWORD pcbData) {
  // At least one type flag is required, as no value could match otherwise.
  if ((pvData && !pcbData) || !(dwFlags & RRF_RT_ANY)) return ERROR_INVALID_PARAMETER;
  DWORD type = 0;
  std::string data;
  LSTATUS status = (dwFlags & RRF_NOEXPAND) ? ReadValue(hkey, lpSubKey, lpValue, &type, &data)
                                            : winlayer::QueryValueExpanded(hkey, lpSubKey, lpValue, &type, &data);
  if (status == ERROR_SUCCESS && !TypeAllowed(type, dwFlags)) status = 1630;  // ERROR_UNSUPPORTED_TYPE
  // String data may have been stored without a closing zero. One is added when the data is shorter
  // than a character or ends in another character, so the size reported to the caller includes it.
  if (status == ERROR_SUCCESS && winlayer::IsStringType(type) &&
      (data.size() < sizeof(WCHAR) || reinterpret_cast<const wchar_t*>(data.data())[data.size() / sizeof(WCHAR) - 1]))
    data += std::string(sizeof(WCHAR), '\0');
  if (status != ERROR_SUCCESS) {
    // *pcbData still holds the caller's buffer size here, because DeliverData has not run yet.
    if ((dwFlags & RRF_ZEROONFAILURE) && pvData && pcbData) std::memset(pvData, 0, *pcbData);
    return status;
  }
  if (pdwType) *pdwType = type;
  // Remembered because DeliverData receives pcbData and may replace it with the needed size;
  // clearing that many bytes would run past the buffer.
  DWORD room = pcbData ? *pcbData : 0;
  status = winlayer::DeliverData(data, static_cast<LPBYTE>(pvData), pcbData);
  if (status == ERROR_MORE_DATA && (dwFlags & RRF_ZEROONFAILURE)) std::memset(pvData, 0, room);
  return status;
}

LSTATUS WINAPI RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  KeyTarget target;
  if (LSTATUS status = winlayer::Locate(hKey, nullptr, 0, &target)) return status;
  if (!winlayer::Allows(target, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  return target.Store().Modify([&](RegKey& root, bool& changed) {
    RegKey* key = winlayer::Walk(root, target.Physical());
    if (!key) return MissingKey(target, nullptr);
    // A missing value leaves `changed` false, so the hive is not written and the same flag selects
    // ERROR_FILE_NOT_FOUND.
    changed = key->RemoveValue(lpValueName ? lpValueName : L"");
    return static_cast<LSTATUS>(changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
  });
}
