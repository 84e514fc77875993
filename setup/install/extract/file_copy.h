// Copying a file's bytes between handles, for files that another program keeps from being
// moved but not from being written: their old bytes are copied aside and the new ones
// written over them, and back on a rollback.
#pragma once

#include "win32/api.h"

// Opens path for reading when it is a file of its own: not a link, not reached through one,
// one name only. INVALID_HANDLE_VALUE otherwise.
HANDLE OpenOwnFile(LPCWSTR path);
// Opens an existing file for writing over it, letting others read, write and delete it as
// before; not through a link. INVALID_HANDLE_VALUE otherwise.
HANDLE OpenToWriteOver(LPCWSTR path);
// Writes every byte of `from`, from its start, over `to` from its start, and ends `to` there.
bool CopyOver(HANDLE from, HANDLE to);
