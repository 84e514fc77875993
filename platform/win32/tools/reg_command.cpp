// winlayer reg query|add|delete, in the manner of reg.exe.
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "command_registry.h"
#include "core/unicode.h"
#include "reg_arguments.h"

namespace winlayer::tool {

// RegQuery is defined in reg_query.cpp without a shared header, so a parameter list that stops
// matching shows up only at link time.
int RegQuery(const RegArguments& arguments);
int RegAdd(const RegArguments& arguments);
int RegDelete(const RegArguments& arguments);

namespace {

// The key and options are parsed before the operation word is looked at, so arguments that fail to
// parse end with 1 even when the operation is unknown too. Exit code 2 is kept for a call without
// arguments.
int Run(const Arguments& arguments) {
  if (arguments.empty()) {
    std::fprintf(stderr, "usage: winlayer reg query|add|delete KEY [/v NAME | /ve] [/t TYPE] [/d DATA] [/s] [/f]\n");
    return 2;
  }
  auto parsed = ParseRegArguments(arguments, 1);
  if (!parsed) return 1;
  const std::string& operation = arguments[0];
  if (operation == "query") return RegQuery(*parsed);
  if (operation == "add") return RegAdd(*parsed);
  if (operation == "delete") return RegDelete(*parsed);
  std::fprintf(stderr, "ERROR: Invalid operation '%s'.\n", operation.c_str());
  return 1;
}

// Repeats the syntax of the usage line in Run; change both together.
const Registration kReg{"reg", "reg query|add|delete KEY [/v NAME|/ve] [/t TYPE] [/d DATA] [/s] [/f]  the registry", &Run};

}  // namespace
}  // namespace winlayer::tool
