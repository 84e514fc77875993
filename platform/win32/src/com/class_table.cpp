#include "com/class_table.h"

#include "firewall/firewall_objects.h"
#include "shelllink/shell_link.h"
#include "win32/firewall.h"
#include "win32/shelllink.h"

namespace winlayer {
namespace {

struct ClassEntry {
  const CLSID* clsid;
  CreateObject create;
};

constexpr ClassEntry kClasses[] = {
    {&CLSID_ShellLink, CreateShellLink},
    {&CLSID_NetFwMgr, CreateFirewallManager},
    {&CLSID_NetFwAuthorizedApplication, CreateAuthorizedApplication},
};

}  // namespace

CreateObject FindInprocClass(REFCLSID clsid) {
  for (const auto& entry : kClasses)
    if (*entry.clsid == clsid) return entry.create;
  return nullptr;
}

}  // namespace winlayer
