// The rights a process runs with. A program the desktop shell starts runs with the signed-in
// user's limited token while User Account Control is on (WINLAYER_LIMITED_TOKEN=1 in its
// environment, inherited by what it starts); every other process has the machine's rights.
#pragma once

#include <string>

namespace winlayer {

constexpr char kLimitedTokenVariable[] = "WINLAYER_LIMITED_TOKEN";

bool HasLimitedToken();
// "EnableLUA" under HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Policies\System; on when missing.
bool UserAccountControlOn();

}  // namespace winlayer
