// Creating, opening, closing and deleting keys.
#include "registry/key_handle.h"
#include "win32/errors.h"
#include "win32/registry.h"

using winlayer::KeyTarget;
using winlayer::RegKey;

// Walks down from the hive root and creates each missing level, all in one Modify, so the levels
// are written together.
LSTATUS WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM samDesired,
                               const LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  KeyTarget target;
  if (LSTATUS status = winlayer::Locate(hKey, lpSubKey, samDesired, &target)) return status;
  // Locate copied the rights of the parent handle; the new handle carries those asked for instead.
  // Clearing `predefined` makes Allows check them even when a root itself is reopened.
  target.access = samDesired;
  target.predefined = false;
  bool createdAny = false;
  LSTATUS status = target.Store().Modify([&](RegKey& root, bool& changed) {
    RegKey* key = &root;
    for (const auto& part : target.Physical()) {
      bool created = false;
      // The pointer stays valid through the loop because each insertion happens in the subkeys of
      // the key just reached, not in a list that holds it.
      key = &key->ChildOrNew(part, &created);
      createdAny |= created;
    }
    // When all levels existed, the hive is not written back.
    changed = createdAny;
    return ERROR_SUCCESS;
  });
  // The handle is made only after the hive was written, so on failure the caller's outputs are
  // unchanged.
  if (status) return status;
  // If only A exists, creating A\B\C reports a new key; one missing level is enough, since the
  // levels below it are then missing too.
  if (lpdwDisposition) *lpdwDisposition = createdAny ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *phkResult = winlayer::NewKeyHandle(target);
  return ERROR_SUCCESS;
}

LSTATUS WINAPI RegCreateKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
  return RegCreateKeyExW(hKey, lpSubKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, phkResult, nullptr);
}

LSTATUS WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  KeyTarget target;
  if (LSTATUS status = winlayer::Locate(hKey, lpSubKey, samDesired, &target)) return status;
  target.access = samDesired;
  target.predefined = false;
  // Only existence is tested here. The new handle keeps the path and not the RegKey, so later
  // calls walk to the key again.
  LSTATUS status = target.Store().Read([&](RegKey& root) {
    return winlayer::Walk(root, target.Physical()) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
  if (status) return status;
  *phkResult = winlayer::NewKeyHandle(target);
  return ERROR_SUCCESS;
}

LSTATUS WINAPI RegOpenKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
  return RegOpenKeyExW(hKey, lpSubKey, 0, KEY_ALL_ACCESS, phkResult);
}

LSTATUS WINAPI RegCloseKey(HKEY hKey) { return winlayer::CloseKeyHandle(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE; }

LSTATUS WINAPI RegFlushKey(HKEY hKey) {
  KeyTarget target;
  // Locate serves only to reject an unknown handle.
  return winlayer::Locate(hKey, nullptr, 0, &target);  // every change is on disk already
}

// Deletes one key with its values. An empty but non-null subkey names the handle's own key, which
// is deleted unless it is a predefined root.
LSTATUS WINAPI RegDeleteKeyExW(HKEY hKey, LPCWSTR lpSubKey, REGSAM samDesired, DWORD) {
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  KeyTarget target;
  if (LSTATUS status = winlayer::Locate(hKey, lpSubKey, samDesired, &target)) return status;
  auto path = target.Physical();
  // An empty path is the root of a hive. The second test covers HKEY_CLASSES_ROOT, whose path is
  // not empty.
  if (path.empty() || target.predefined) return ERROR_ACCESS_DENIED;
  return target.Store().Modify([&](RegKey& root, bool& changed) {
    RegKey* key = winlayer::Walk(root, path);
    if (!key) return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
    // A key with subkeys is refused; RegDeleteTreeW removes whole branches.
    if (!key->subkeys.empty()) return static_cast<LSTATUS>(ERROR_ACCESS_DENIED);
    std::wstring name = path.back();
    path.pop_back();
    // The parent walk cannot return null, because the key was just found through that parent in
    // the same tree. The name is saved before pop_back since `path` then names the parent.
    changed = winlayer::Walk(root, path)->RemoveChild(name);
    return static_cast<LSTATUS>(ERROR_SUCCESS);
  });
}

LSTATUS WINAPI RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) { return RegDeleteKeyExW(hKey, lpSubKey, 0, 0); }

// With a subkey, removes that key and everything below it. Without one, empties the handle's key
// but keeps the key itself, so open handles to it still work.
LSTATUS WINAPI RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey) {
  KeyTarget target;
  if (LSTATUS status = winlayer::Locate(hKey, lpSubKey, 0, &target)) return status;
  auto path = target.Physical();
  bool removeKey = lpSubKey && *lpSubKey;
  return target.Store().Modify([&](RegKey& root, bool& changed) {
    RegKey* key = winlayer::Walk(root, path);
    if (!key) return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
    if (removeKey && !path.empty()) {
      std::wstring name = path.back();
      path.pop_back();
      winlayer::Walk(root, path)->RemoveChild(name);
    } else {
      key->subkeys.clear();
      key->values.clear();
    }
    changed = true;
    return static_cast<LSTATUS>(ERROR_SUCCESS);
  });
}
