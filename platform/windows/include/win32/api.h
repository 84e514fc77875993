// The one header product code includes for Windows APIs, in the Windows build: the
// system's own headers (UNICODE and _UNICODE come from the build's compile definitions).
#pragma once

#include <windows.h>
#include <windowsx.h>
#include <shellapi.h>
#include <shlobj.h>
#include <exdisp.h>
#include <shldisp.h>
#include <shlwapi.h>
#include <tlhelp32.h>
#include <netfw.h>
#include <aclapi.h>
#include <process.h>
// Bounded formatting (StringCchPrintfW ...); the older unbounded calls stay usable.
#define STRSAFE_NO_DEPRECATE
#include <strsafe.h>
