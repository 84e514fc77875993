// Closing handles of every kind.
#pragma once

#include "win32/types.h"

BOOL WINAPI CloseHandle(HANDLE hObject);
