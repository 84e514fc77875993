/*
 * Converts an authorized application between its fields and the one line of text kept in the
 * registry. FormatEntry joins the fields with colons and ParseEntry takes them apart again, using
 * ScopeOfAddresses to turn the address text back into a scope.
 */
#include "firewall/app_entry.h"

#include "core/unicode.h"

namespace winlayer {
namespace {

constexpr const wchar_t* kAll = L"*";
constexpr const wchar_t* kLocalSubnet = L"LocalSubNet";

}  // namespace

NET_FW_SCOPE ScopeOfAddresses(const std::wstring& addresses) {
  if (addresses == kAll) return NET_FW_SCOPE_ALL;
  if (EqualNoCase(addresses, kLocalSubnet)) return NET_FW_SCOPE_LOCAL_SUBNET;
  return NET_FW_SCOPE_CUSTOM;
}

std::wstring FormatEntry(const AppEntry& entry) {
  std::wstring scope = entry.scope == NET_FW_SCOPE_ALL            ? kAll
                       : entry.scope == NET_FW_SCOPE_LOCAL_SUBNET ? kLocalSubnet
                                                                  : entry.remoteAddresses;
  return entry.image + L":" + scope + L":" + (entry.enabled ? L"Enabled" : L"Disabled") + L":" + entry.name;
}

// For "C:\a.exe" (8 characters) and "C:\a.exe:*:Enabled:Tool", scopeEnd is 10 and stateEnd is 18,
// so the scope is "*" and the name starts at 19.
std::optional<AppEntry> ParseEntry(const std::wstring& valueName, const std::wstring& data) {
  // The data repeats the path, which holds colons itself ("C:\..."): skip it by length.
  if (data.size() <= valueName.size() || !EqualNoCase(data.substr(0, valueName.size()), valueName) ||
      data[valueName.size()] != L':')
    return std::nullopt;
  size_t scopeEnd = data.find(L':', valueName.size() + 1);
  if (scopeEnd == std::wstring::npos) return std::nullopt;
  size_t stateEnd = data.find(L':', scopeEnd + 1);
  if (stateEnd == std::wstring::npos) return std::nullopt;
  AppEntry entry;
  entry.image = data.substr(0, valueName.size());
  std::wstring scope = data.substr(valueName.size() + 1, scopeEnd - valueName.size() - 1);
  std::wstring state = data.substr(scopeEnd + 1, stateEnd - scopeEnd - 1);
  // The name is the whole remainder, so it may hold colons itself.
  entry.name = data.substr(stateEnd + 1);
  // A state other than "Disabled", even an empty one, counts as enabled.
  entry.enabled = !EqualNoCase(state, L"Disabled");
  entry.scope = ScopeOfAddresses(scope);
  entry.remoteAddresses = entry.scope == NET_FW_SCOPE_LOCAL_SUBNET ? L"LocalSubnet" : scope;
  return entry;
}

}  // namespace winlayer
