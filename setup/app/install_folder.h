// The wizard's install folder: the folder it proposes, the folder it takes from the path
// edit at install start, and the checks that folder must pass before anything is installed.
#pragma once

#include <string>

#include "win32/api.h"

// "InstallPath" of the uninstall entry of an earlier install; empty when none is recorded
// or the value cannot be read whole.
std::wstring RecordedInstallPath();
// The program-files folder (created if missing) ending with a backslash.
std::wstring ProgramFilesFolder();
// ProgramFilesFolder() followed by "Corvexa\": what the edit shows without an earlier install.
std::wstring DefaultInstallFolder();

// The folder to validate and install into, from the path edit's text and the folder last
// recorded or chosen (installPath; the program-files folder when empty). It is the edit's
// text ending with a backslash, unless that text equals installPath exactly, which then
// stays as it is. An empty edit gives an empty folder.
std::wstring DeriveInstallPath(const std::wstring& editText, std::wstring installPath);

// The free space of the path's volume in MiB (all free bytes, not the caller's quota);
// false for an empty path or a volume that cannot be asked. No critical-error dialog.
bool GetDiskFreeMB(const std::wstring& path, ULONGLONG& freeMB);

// The checks before an install, in order: at most 200 characters; at least 3 once blanks
// are trimmed from both ends, and a drive letter, colon and backslash first (no relative
// folder, no network share); an existing volume; 50 MiB free on it; the folder exists or
// can be created with its parents. The first that fails shows its message (owner window,
// caption "#TEXT_TIP_SETUP", MB_OK) and gives false.
bool CheckInstallPath(HWND owner, const std::wstring& folder);
