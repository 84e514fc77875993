// Registry values through the shell's registry helpers, always in the 32-bit view (the
// setup ships as a 32-bit program: HKLM\SOFTWARE is the 32-bit view on 64-bit Windows,
// and a 64-bit build asks for that view).
#pragma once

#include "win32/api.h"

// The value's first 4 bytes, whatever its type; defaultValue when key or value is missing.
DWORD RegistryReadDword(HKEY root, LPCWSTR subkey, LPCWSTR name, DWORD defaultValue);
// Reads a string into buffer. size is in bytes as sizeof gives it for the buffer; the
// value 260 (MAX_PATH) is taken as 260 characters. At most size minus one character is
// asked for, so a buffer the caller zeroed stays terminated. True when the read succeeded.
bool RegistryReadString(HKEY root, LPCWSTR subkey, LPCWSTR name, LPWSTR buffer, DWORD size);
// Writes REG_SZ with its terminating zero, creating the key and its parents.
bool RegistryWriteString(HKEY root, LPCWSTR subkey, LPCWSTR name, LPCWSTR text);
// Deletes the key with all its subkeys and values.
bool RegistryDeleteKey(HKEY root, LPCWSTR subkey);
