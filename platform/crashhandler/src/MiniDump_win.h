// Minidumps through dbghelp's MiniDumpWriteDump, the form that debuggers and crash tools
// open ("MDMP" header).
#pragma once

#include <string>

#include "win32/api.h"

// Loads dbghelp.dll from the system folder while the process is healthy.
void PrepareMiniDump();
// Writes "<folder>\<name>_<pid>_<seconds>.dmp" (folder and name UTF-8) for the exception
// and puts its path into path; false when dbghelp is missing or the file could not be
// written (a partial file is removed).
bool WriteMiniDump(const std::string& folder, const std::string& name, EXCEPTION_POINTERS* exception,
                   std::wstring& path);
