// The dump file of a crash, written from the signal handler with async-signal-safe calls
// only: what signal hit which thread where, the call stack and the process's memory map.
#pragma once

#include <signal.h>

#include <cstddef>

// Loads what backtrace() needs while the process is healthy.
void PrepareDumpWriter();
// Opens the dump folder (UTF-8 path), creating it for the user alone when missing, without
// following a link: a link or file in its place is removed and a folder made instead. The
// descriptor, or -1.
int OpenDumpFolder(const char* folder);
// Writes "<name>_<pid>_<seconds>.dmp" into the dump folder open as folderFd (whose path is
// folder) and puts its path into path; false when the file could not be created. The file
// is made new for the user alone; a link or file of that name is removed, never written
// through.
bool WriteDump(int folderFd, const char* folder, const char* name, int signal, const siginfo_t* info, char* path,
               size_t size);
