/*
 * Maps a class identifier to the function that creates its object and the context it is served in,
 * by scanning a fixed table. CoCreateInstance checks that context before it calls the function.
 */
#include "com/class_table.h"

#include "firewall/firewall_objects.h"
#include "shell/desktop_shell.h"
#include "shelllink/shell_link.h"
#include "win32/firewall.h"
#include "win32/shelllink.h"

namespace winlayer {
namespace {

struct ClassEntry {
  const CLSID* clsid;
  CreateObject create;
  DWORD context;
};

constexpr ClassEntry kClasses[] = {
    {&CLSID_ShellLink, CreateShellLink, CLSCTX_INPROC_SERVER},
    {&CLSID_NetFwMgr, CreateFirewallManager, CLSCTX_INPROC_SERVER},
    {&CLSID_NetFwAuthorizedApplication, CreateAuthorizedApplication, CLSCTX_INPROC_SERVER},
    {&CLSID_ShellWindows, CreateShellWindows, CLSCTX_LOCAL_SERVER},
};

}  // namespace

ServedClass FindClass(REFCLSID clsid) {
  for (const auto& entry : kClasses)
    if (*entry.clsid == clsid) return ServedClass{entry.create, entry.context};
  // A null create and context 0 mark the class as not served.
  return ServedClass{};
}

}  // namespace winlayer
