/*
 * Collects the sub-commands of the tool: each Registration adds one entry to a shared table and
 * sorts it by name again, so the order in which the constructors ran does not show.
 */
#include "command_registry.h"

#include <algorithm>

namespace winlayer::tool {
namespace {

// The local static is built on the first call, so a registration in another file finds the table
// ready during start-up.
std::vector<Command>& Table() {
  static std::vector<Command> commands;  // filled by static constructors in any order
  return commands;
}

}  // namespace

Registration::Registration(const char* name, const char* usage, CommandFunction run) {
  auto& table = Table();
  table.push_back(Command{name, usage, run});
  std::sort(table.begin(), table.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
}

const std::vector<Command>& Commands() { return Table(); }

}  // namespace winlayer::tool
