// Minidumps through dbghelp's MiniDumpWriteDump, the form that debuggers and crash tools
// open ("MDMP" header).
#pragma once

#include <string>

#include "win32/api.h"

// Loads dbghelp.dll from the system folder while the process is healthy.
void PrepareMiniDump();
// Creates the dump folder (UTF-8 path) when missing and holds it open, so that it cannot be
// renamed or replaced for the rest of the process; a link or junction in its place is
// removed (the link itself) and a folder made instead. False when no folder could be held.
bool HoldDumpFolder(const std::string& folder);
// Writes "<folder>\<name>_<pid>_<seconds>.dmp" (folder and name UTF-8) for the exception
// and puts its path into path; false when dbghelp is missing or the file could not be
// written (a partial file is removed). The file is always made new: a link or file of that
// name is deleted first, never written through.
bool WriteMiniDump(const std::string& folder, const std::string& name, EXCEPTION_POINTERS* exception,
                   std::wstring& path);
