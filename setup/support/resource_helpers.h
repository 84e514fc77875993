// Binary resources of a module.
#pragma once

#include "win32/api.h"

// Writes resource (id, type name) of module to path, created anew with its folders.
// False when the resource is missing or empty (no file is made), or not all was written.
bool ExtractResourceToFile(LPCWSTR path, HMODULE module, WORD id, LPCWSTR type);
// The resource's bytes (owned by the module, never freed) or null; *size gets its size
// when size is not null.
LPVOID LoadResourceData(HMODULE module, WORD id, LPCWSTR type, DWORD* size);
