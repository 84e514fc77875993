// One authorized application as the firewall keeps it in the registry: a value named by
// the image path, with the data "<path>:<scope>:<Enabled|Disabled>:<name>", the scope
// being "*", "LocalSubNet" or a list of remote addresses.
#pragma once

#include <optional>
#include <string>

#include "win32/firewall.h"

namespace winlayer {

struct AppEntry {
  std::wstring image;
  std::wstring name;
  bool enabled = true;
  NET_FW_SCOPE scope = NET_FW_SCOPE_ALL;
  std::wstring remoteAddresses = L"*";  // "*" for all, "LocalSubnet", or the custom list
};

std::wstring FormatEntry(const AppEntry& entry);
// `valueName` is the image path the value is stored under.
std::optional<AppEntry> ParseEntry(const std::wstring& valueName, const std::wstring& data);

// The scope that a RemoteAddresses text stands for.
NET_FW_SCOPE ScopeOfAddresses(const std::wstring& addresses);

}  // namespace winlayer
