// The 32-bit registry view of a 64-bit machine: HKLM\SOFTWARE\<key> is stored at
// HKLM\SOFTWARE\WOW6432Node\<key>, except for the keys Windows shares between both views
// (Classes, Clients, Policies, RegisteredApplications, and the Policies and Group Policy
// keys of Microsoft\Windows\CurrentVersion). KEY_WOW64_64KEY asks for the native
// view; a path that already names WOW6432Node is taken as it is. HKLM\SOFTWARE itself is
// the same key in both views.
#pragma once

#include <string>
#include <vector>

#include "registry/hive_store.h"

namespace winlayer {

std::vector<std::wstring> PhysicalPath(Hive hive, const std::vector<std::wstring>& logical, REGSAM view);

}  // namespace winlayer
