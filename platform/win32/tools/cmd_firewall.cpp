// winlayer firewall: the authorized applications of the machine's firewall profiles.
#include <cstdio>

#include "command_registry.h"
#include "core/unicode.h"
#include "firewall/firewall_store.h"

namespace {

// Reads one profile through its own store and prints a heading, then a row for each authorized
// application. The heading drops the plural s for exactly one entry: 1 gives "1 authorized
// application", 0 gives "0 authorized applications".
void PrintProfile(NET_FW_PROFILE_TYPE type, const char* title) {
  winlayer::FirewallStore store(type);
  auto entries = store.Applications();
  std::printf("%s profile (firewall %s): %zu authorized application%s\n", title,
              store.Switch(L"EnableFirewall", true) ? "on" : "off", entries.size(), entries.size() == 1 ? "" : "s");
  for (const auto& entry : entries)
    std::printf("  %-8s %-28s %-12s %s\n", entry.enabled ? "Enabled" : "Disabled", winlayer::ToUtf8(entry.name).c_str(),
                winlayer::ToUtf8(entry.remoteAddresses).c_str(), winlayer::ToUtf8(entry.image).c_str());
}

int ListFirewall() {
  PrintProfile(NET_FW_PROFILE_STANDARD, "Standard");
  // The standard profile is printed even when its list is empty, while the domain profile appears
  // when it has at least one application. This store serves just that test; PrintProfile opens
  // another one.
  if (!winlayer::FirewallStore(NET_FW_PROFILE_DOMAIN).Applications().empty()) PrintProfile(NET_FW_PROFILE_DOMAIN, "Domain");
  return 0;
}

int Run(const winlayer::tool::Arguments& arguments) {
  if (!arguments.empty()) {
    std::fprintf(stderr, "usage: winlayer firewall\n");
    return 2;
  }
  return ListFirewall();
}

const winlayer::tool::Registration kFirewall{"firewall", "firewall              the firewall's authorized applications", &Run};

}  // namespace
