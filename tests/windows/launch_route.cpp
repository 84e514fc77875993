// For the Wine checks: starts a program the way the wizard starts the installed client and
// prints the route taken ("desktop shell", "no desktop shell" or "failed").
//   launch_route.exe PROGRAM
#include <cstdio>
#include <string>

#include "app/launch_as_user.h"
#include "win32/api.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  const LaunchRoute route = StartAsSignedInUser(argv[1]);
  std::printf("%s\n", route == LaunchRoute::DesktopShell     ? "desktop shell"
                     : route == LaunchRoute::NoDesktopShell ? "no desktop shell"
                                                            : "failed");
  return route == LaunchRoute::Failed ? 1 : 0;
}
