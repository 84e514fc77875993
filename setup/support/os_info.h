// Facts about the operating system. InitSystemHelpers runs once on the main thread at
// start-up, before any other helper and before other threads exist; ReleaseSystemHelpers
// once at exit.
#pragma once

#include "win32/api.h"

// Fills the process-wide version record (GetVersionExW); returns that call's result.
// The instance handle is not used.
bool InitSystemHelpers(HINSTANCE instance);
// Holds nothing to release: always false.
bool ReleaseSystemHelpers();
// Major version 6 or more; false before InitSystemHelpers.
bool IsVistaOrLater();
// Native processor architecture x64 (9) or Itanium (6); GetNativeSystemInfo looked up
// in kernel32.dll and cached, GetSystemInfo when it is missing.
bool Is64BitWindows();
// The processors this process may run on: those of its affinity mask, at most as many as
// the system has; at least 1.
UINT UsableProcessorCount();
// "EnableLUA" under HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Policies\System equals
// 1; a missing value counts as 1 (enabled).
bool IsUacEnabled();
