// The accounts of the emulated machine, by name and by SID.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "security/sid_bytes.h"
#include "win32/security.h"

namespace winlayer {

struct Account {
  std::wstring name;
  std::wstring domain;  // "BUILTIN", "NT AUTHORITY", the machine name, or empty
  Bytes sid;
  SID_NAME_USE use;
};

// "Users", "BUILTIN\Users", "nt authority\system" ...: names compare without regard to case.
std::optional<Account> FindAccountByName(std::wstring_view name);
std::optional<Account> FindAccountBySid(const void* sid);

}  // namespace winlayer
