// The in-memory form of a registry hive. Value data is kept as Windows stores it (string
// types as UTF-16LE bytes). Key and value names compare without regard to case and keep the
// spelling they were created with; subkeys are kept in Windows' order (by upper-case name),
// values in the order they were created.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win32/types.h"

namespace winlayer {

struct RegValue {
  std::wstring name;  // empty: the key's default value
  DWORD type = 0;
  std::string data;
};

struct RegKey {
  std::wstring name;
  std::vector<RegValue> values;
  std::vector<RegKey> subkeys;

  RegKey* Child(std::wstring_view childName);
  RegKey& ChildOrNew(std::wstring_view childName, bool* created = nullptr);
  bool RemoveChild(std::wstring_view childName);
  RegValue* Value(std::wstring_view valueName);
  void SetValue(std::wstring_view valueName, DWORD type, std::string data);
  bool RemoveValue(std::wstring_view valueName);
};

// The key at `path` below `root`, or null.
RegKey* Walk(RegKey& root, const std::vector<std::wstring>& path);

}  // namespace winlayer
