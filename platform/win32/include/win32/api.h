// The one header product code includes for Windows APIs. On Windows it is the system's
// own headers; elsewhere the layer's declarations of the same names.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <tlhelp32.h>
#include <netfw.h>
#include <aclapi.h>
#include <process.h>
// Bounded formatting (StringCchPrintfW ...); the older unbounded calls stay usable.
#define STRSAFE_NO_DEPRECATE
#include <strsafe.h>
#else
#include "win32/types.h"
#include "win32/errors.h"
#include "win32/handles.h"
#include "win32/crt.h"
#include "win32/text.h"
#include "win32/system.h"
#include "win32/files.h"
#include "win32/pathfuncs.h"
#include "win32/registry.h"
#include "win32/profile.h"
#include "win32/resources.h"
#include "win32/shellfolders.h"
#include "win32/threads.h"
#include "win32/messages.h"
#include "win32/window.h"
#include "win32/processes.h"
#include "win32/dialogs.h"
#include "win32/com.h"
#include "win32/shelllink.h"
#include "win32/firewall.h"
#include "win32/security.h"
#include "win32/memory.h"
#endif
