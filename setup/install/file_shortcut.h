// A shell shortcut file made with the shell's link object.
#pragma once

#include "win32/api.h"

// Saves <szDPPath>\<appName> (appName with ".lnk") pointing at runpath. startPath,
// description and arguments are optional (null: not set); hotkey 0 is not set. COM must be
// initialised on the calling thread. True when the link file was saved; an existing file
// of that name is overwritten.
bool CreateFileShortcut(LPCWSTR runpath, LPCWSTR szDPPath, LPCWSTR appName, LPCWSTR startPath, WORD hotkey,
                        LPCWSTR description, LPCWSTR arguments, int showCommand);
