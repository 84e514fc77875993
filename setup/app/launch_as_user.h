// Starting a program as the signed-in user would, not with the setup's administrator rights:
// the desktop shell's own process starts it, as a shortcut would. Where there is no desktop
// shell (none signed in, another shell), the setup starts it itself.
#pragma once

#include <string>

enum class LaunchRoute {
  DesktopShell,  // the shell started it
  Direct,        // no desktop shell: the setup started it
  Failed,        // neither start worked
};

LaunchRoute StartAsSignedInUser(const std::wstring& program);

// The log line that describes the outcome.
const wchar_t* LaunchRouteText(LaunchRoute route);
