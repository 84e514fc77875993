// Versions: the installed client's against the setup's, and the system's minimum.
#pragma once

#include <array>
#include <string>

#include "win32/api.h"

// Four numbers from a dotted version text, read the way the setup has always read them:
// the dots are found one after another (a search that finds nothing restarts the next
// one at the beginning), each piece goes through wcstol (leading blanks and a sign, then
// digits; no digits give 0). "2.25.0.337" gives 2, 25, 0, 337; "3" gives 0, 0, 0, 3;
// "2.25" gives 2, 0, 2, 25.
std::array<DWORD, 4> ParseVersion(const std::wstring& text);

// True only when installed is strictly greater than current, comparing the four numbers
// unsigned from the first on.
bool IsInstalledVersionHigher(const std::wstring& installed, const std::wstring& current);

// True when GetVersionExW succeeds and reports a system older than Windows 7 (6.1).
bool IsOSVersionTooLow();
