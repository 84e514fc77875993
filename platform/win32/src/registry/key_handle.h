// Open registry keys. A key handle names a key by hive and logical path (resolved through
// the view on every use), so a key deleted by another process or thread is noticed
// (ERROR_KEY_DELETED). Predefined roots: HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER and
// HKEY_CLASSES_ROOT (HKLM\SOFTWARE\Classes).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "registry/hive_store.h"

namespace winlayer {

struct KeyTarget {
  Hive hive = Hive::LocalMachine;
  std::vector<std::wstring> logical;
  REGSAM access = 0;
  REGSAM view = 0;  // KEY_WOW64_64KEY / KEY_WOW64_32KEY as asked
  bool predefined = false;

  HiveStore& Store() const { return StoreFor(hive); }
  std::vector<std::wstring> Physical() const;
};

// The key named by `key` and `subKey` (null or empty: the key itself). ERROR_INVALID_HANDLE
// for an unknown handle, ERROR_BAD_PATHNAME for a subkey starting with a backslash.
LSTATUS Locate(HKEY key, LPCWSTR subKey, REGSAM sam, KeyTarget* target);
HKEY NewKeyHandle(const KeyTarget& target);
bool CloseKeyHandle(HKEY key);
// Whether the handle's access allows `needed` (predefined roots allow everything).
bool Allows(const KeyTarget& target, REGSAM needed);

}  // namespace winlayer
