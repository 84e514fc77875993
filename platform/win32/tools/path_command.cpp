// winlayer path: the host path of a Windows path (or the Windows path of a host path).
#include <cstdio>

#include "command_registry.h"
#include "core/paths.h"
#include "core/unicode.h"

namespace {

int Run(const winlayer::tool::Arguments& arguments) {
  if (arguments.size() != 1) {
    std::fprintf(stderr, "usage: winlayer path WINPATH | /host/path\n");
    return 2;
  }
  const std::string& path = arguments[0];
  // A leading slash decides the direction: /host/path is turned into a Windows path, and any other
  // text, including an empty one, is treated as a Windows path to be turned into a host path.
  if (!path.empty() && path[0] == '/') {
    auto windows = winlayer::WindowsPath(path);
    if (!windows) {
      std::fprintf(stderr, "winlayer: %s is on no drive of the machine\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", winlayer::ToUtf8(*windows).c_str());
    return 0;
  }
  // The result is printed without a check here that the file exists. A path that maps to no drive
  // ends with 1, wrong usage with 2.
  auto host = winlayer::HostPath(winlayer::FromUtf8(path));
  if (!host) {
    std::fprintf(stderr, "winlayer: %s is on no drive of the machine\n", path.c_str());
    return 1;
  }
  std::printf("%s\n", host->c_str());
  return 0;
}

const winlayer::tool::Registration kPath{"path", "path WINPATH          the host path of a Windows path (or the reverse)", &Run};

}  // namespace
