// Enumerating subkeys and values, and the key summary.
#include <algorithm>
#include <cwchar>

#include "registry/key_handle.h"
#include "registry/value_data.h"
#include "win32/errors.h"
#include "win32/registry.h"

using winlayer::KeyTarget;
using winlayer::RegKey;

namespace {

// Copies a name with the enumeration rule: ERROR_MORE_DATA unless the name and its zero fit.
LSTATUS DeliverName(const std::wstring& name, LPWSTR out, LPDWORD count) {
  if (!out || !count) return ERROR_INVALID_PARAMETER;
  // The count includes room for the zero on input but not on output: "Run" needs a count of 4 and
  // returns 3. On failure the buffer and the count stay as they were.
  if (*count <= name.size()) return ERROR_MORE_DATA;
  std::wmemcpy(out, name.c_str(), name.size() + 1);
  *count = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// Resolves the handle, checks its rights and walks to the key inside HiveStore::Read. `use` runs
// within that access, so the RegKey reference must not be kept after it returns; results have to
// be copied out.
LSTATUS WithKey(HKEY hKey, REGSAM needed, const std::function<LSTATUS(RegKey&, const KeyTarget&)>& use) {
  KeyTarget target;
  if (LSTATUS status = winlayer::Locate(hKey, nullptr, 0, &target)) return status;
  if (!winlayer::Allows(target, needed)) return ERROR_ACCESS_DENIED;
  return target.Store().Read([&](RegKey& root) {
    RegKey* key = winlayer::Walk(root, target.Physical());
    // An ordinary handle is only made for a key that was found or created, so its absence now
    // means deletion. A predefined root was never opened that way, and its path, such as
    // SOFTWARE\Classes, may simply not exist yet.
    if (!key) return static_cast<LSTATUS>(target.predefined ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED);
    return use(*key, target);
  });
}

}  // namespace

// The index is a position in the sorted subkey list of the content read by this call. Keys added
// or removed between calls shift later positions, so a caller that deletes while enumerating can
// skip entries.
LSTATUS WINAPI RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD, LPWSTR lpClass,
                             LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
  return WithKey(hKey, KEY_ENUMERATE_SUB_KEYS, [&](RegKey& key, const KeyTarget& target) {
    // An index equal to the count ends the usual loop that starts at 0; an empty key ends it at
    // once.
    if (dwIndex >= key.subkeys.size()) return static_cast<LSTATUS>(ERROR_NO_MORE_ITEMS);
    if (LSTATUS status = DeliverName(key.subkeys[dwIndex].name, lpName, lpcchName)) return status;
    // The tree stores no class names, so the class is reported as an empty string, its zero
    // written only when the buffer has room for it.
    if (lpClass && lpcchClass && *lpcchClass) lpClass[0] = 0;
    if (lpcchClass) *lpcchClass = 0;
    if (lpftLastWriteTime) *lpftLastWriteTime = target.Store().LastWrite();
    return static_cast<LSTATUS>(ERROR_SUCCESS);
  });
}

LSTATUS WINAPI RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD,
                             LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  return WithKey(hKey, KEY_QUERY_VALUE, [&](RegKey& key, const KeyTarget&) {
    if (dwIndex >= key.values.size()) return static_cast<LSTATUS>(ERROR_NO_MORE_ITEMS);
    const auto& value = key.values[dwIndex];
    // The name goes first: when it does not fit, the type and data outputs are left untouched and
    // the caller can retry with the same index.
    if (LSTATUS status = DeliverName(value.name, lpValueName, lpcchValueName)) return status;
    if (lpType) *lpType = value.type;
    // The name and type are already delivered here, so a failure to deliver the data does not undo
    // them.
    return winlayer::DeliverData(winlayer::CallerFromStored(value.type, value.data), lpData, lpcbData);
  });
}

LSTATUS WINAPI RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD, LPDWORD lpcSubKeys,
                                LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                                LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                                PFILETIME lpftLastWriteTime) {
  return WithKey(hKey, KEY_QUERY_VALUE, [&](RegKey& key, const KeyTarget& target) {
    size_t maxKey = 0, maxName = 0, maxData = 0;
    // Name lengths count characters without the closing zero, so a caller of the enumeration
    // functions must add one to size its buffer.
    for (const auto& child : key.subkeys) maxKey = std::max(maxKey, child.name.size());
    for (const auto& value : key.values) {
      maxName = std::max(maxName, value.name.size());
      // Measured after conversion, because that is the form the reading functions hand out; the
      // stored UTF-16LE size may differ from it.
      maxData = std::max(maxData, winlayer::CallerFromStored(value.type, value.data).size());
    }
    if (lpClass && lpcchClass && *lpcchClass) lpClass[0] = 0;
    if (lpcchClass) *lpcchClass = 0;
    if (lpcSubKeys) *lpcSubKeys = static_cast<DWORD>(key.subkeys.size());
    if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = static_cast<DWORD>(maxKey);
    if (lpcbMaxClassLen) *lpcbMaxClassLen = 0;
    if (lpcValues) *lpcValues = static_cast<DWORD>(key.values.size());
    if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = static_cast<DWORD>(maxName);
    if (lpcbMaxValueLen) *lpcbMaxValueLen = static_cast<DWORD>(maxData);
    if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
    // This is the time of the whole hive file, so a change to one key also moves the time reported
    // for the others in that hive.
    if (lpftLastWriteTime) *lpftLastWriteTime = target.Store().LastWrite();
    return static_cast<LSTATUS>(ERROR_SUCCESS);
  });
}
