// The firewall's COM objects, as CoCreateInstance and the objects themselves make them.
#pragma once

#include <vector>

#include "firewall/app_entry.h"
#include "win32/firewall.h"

namespace winlayer {

// CLSID_NetFwMgr; fails as a missing service when the machine has no firewall.
HRESULT CreateFirewallManager(REFIID riid, void** ppv);
// CLSID_NetFwAuthorizedApplication: a new entry, enabled, for all addresses, not yet added.
HRESULT CreateAuthorizedApplication(REFIID riid, void** ppv);

INetFwPolicy* NewFirewallPolicy();
INetFwProfile* NewFirewallProfile(NET_FW_PROFILE_TYPE type);
INetFwAuthorizedApplications* NewAuthorizedApplications(NET_FW_PROFILE_TYPE profile);
// An entry of a profile's list: changing it changes the stored entry at once.
INetFwAuthorizedApplication* NewListedApplication(NET_FW_PROFILE_TYPE profile, const AppEntry& entry);
// An enumerator over these entries of a profile's list.
IEnumVARIANT* NewApplicationEnumerator(NET_FW_PROFILE_TYPE profile, std::vector<AppEntry> entries);

}  // namespace winlayer
