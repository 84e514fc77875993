// Starting a program as the signed-in user would, not with the setup's administrator rights:
// the desktop shell's own process starts it, as a shortcut would. Where there is no desktop
// shell (none signed in, another shell), it is not started: the setup would start it with
// its own rights, and the program lies in a folder ordinary users can write.
#pragma once

#include <string>

enum class LaunchRoute {
  DesktopShell,  // the shell started it
  NoDesktopShell,  // no desktop shell: not started
  Failed,          // the shell did not start it
};

LaunchRoute StartAsSignedInUser(const std::wstring& program);

// The log line that describes the outcome.
const wchar_t* LaunchRouteText(LaunchRoute route);
