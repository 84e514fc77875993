// Reading a value the way the shell helpers and RegGetValueW do: REG_EXPAND_SZ data comes
// back with its environment variables expanded, typed REG_SZ.
#pragma once

#include <string>

#include "win32/registry.h"

namespace winlayer {

// REG_EXPAND_SZ data (caller form) with the variables expanded, zero-terminated.
std::string ExpandedData(const std::string& data);
LSTATUS QueryValueExpanded(HKEY hKey, LPCWSTR subKey, LPCWSTR name, DWORD* type, std::string* data);

}  // namespace winlayer
