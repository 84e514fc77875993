// The dump file of a crash, written from the signal handler with async-signal-safe calls
// only: what signal hit which thread where, the call stack and the process's memory map.
#pragma once

#include <signal.h>

#include <cstddef>

// Loads what backtrace() needs while the process is healthy.
void PrepareDumpWriter();
// Writes "<folder>/<name>_<pid>_<seconds>.dmp" and puts its path into path; false when
// the file could not be created.
bool WriteDump(const char* folder, const char* name, int signal, const siginfo_t* info, char* path, size_t size);
