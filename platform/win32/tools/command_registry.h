// Sub-commands of the winlayer tool. A sub-command file registers itself at start-up:
//   static const winlayer::tool::Registration kReg{"name", "NAME ARGS  what it does", &Run};
// Run gets the arguments after the sub-command's name and returns the exit code.
#pragma once

#include <string>
#include <vector>

namespace winlayer::tool {

using Arguments = std::vector<std::string>;
using CommandFunction = int (*)(const Arguments& arguments);

struct Command {
  std::string name;
  std::string usage;
  CommandFunction run;
};

class Registration {
 public:
  Registration(const char* name, const char* usage, CommandFunction run);
};

const std::vector<Command>& Commands();

}  // namespace winlayer::tool
