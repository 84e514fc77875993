// winlayer: looks into and changes the emulated Windows machine ($WINLAYER_ROOT).
#include <clocale>
#include <cstdio>

#include "command_registry.h"

namespace {

// Returns 2, the code the sub-commands use for wrong usage, so callers can return its result
// directly.
int Usage() {
  std::printf("usage: winlayer COMMAND [ARGUMENTS]\n\nCommands:\n");
  for (const auto& command : winlayer::tool::Commands()) std::printf("  %s\n", command.usage.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Set before any command runs, because printing wide characters with %lc depends on the locale.
  std::setlocale(LC_CTYPE, "C.UTF-8");
  if (argc < 2) return Usage();
  std::string name = argv[1];
  // The name must match exactly, including case. Run receives what follows it: "winlayer path
  // C:\a" passes one argument.
  for (const auto& command : winlayer::tool::Commands())
    if (command.name == name) return command.run(winlayer::tool::Arguments(argv + 2, argv + argc));
  std::fprintf(stderr, "winlayer: unknown command '%s'\n", name.c_str());
  return Usage();
}
