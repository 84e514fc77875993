// Virtual memory: VirtualAlloc and VirtualFree. Committed pages read as zero until written;
// MEM_RESERVE alone reserves address space that a later MEM_COMMIT makes usable. A region
// is released whole: VirtualFree with MEM_RELEASE, the base VirtualAlloc returned and size 0.
// Regions of 2 MiB or more start on a 2 MiB boundary and ask the host for huge pages, so
// that first touches of a big buffer fault once per 2 MiB instead of once per 4 KiB.
// Errors: ERROR_INVALID_PARAMETER, ERROR_INVALID_ADDRESS, ERROR_NOT_ENOUGH_MEMORY.
#pragma once

#include "win32/errors.h"
#include "win32/types.h"

#define MEM_COMMIT 0x00001000
#define MEM_RESERVE 0x00002000
#define MEM_DECOMMIT 0x00004000
#define MEM_RELEASE 0x00008000
#define MEM_TOP_DOWN 0x00100000

#define PAGE_NOACCESS 0x01
#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04
#define PAGE_EXECUTE 0x10
#define PAGE_EXECUTE_READ 0x20
#define PAGE_EXECUTE_READWRITE 0x40

LPVOID WINAPI VirtualAlloc(LPVOID lpAddress, SIZE_T dwSize, DWORD flAllocationType, DWORD flProtect);
BOOL WINAPI VirtualFree(LPVOID lpAddress, SIZE_T dwSize, DWORD dwFreeType);
