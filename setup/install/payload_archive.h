// The payload archive written beside the install and unpacked from there. The install
// folder is one ordinary users can write to, so the archive is held from the moment it is
// created until it is gone: no other process can write, rename or delete it in between.
#pragma once

#include "install/extract/unzip7zip.h"
#include "win32/api.h"

// Creates archivePath anew (whatever was there, a file, a link, a hard link or a folder, is
// removed first; a name taken again meanwhile fails), with `attributes`, writes the `size` bytes at `data` into
// it and unpacks it into destFolder through the same handle, which shares only reading.
// The archive is deleted when that handle closes. With a journal, what is written is
// recorded in it for a rollback. True when every entry was unpacked.
bool UnzipPayloadArchive(const void* data, DWORD size, LPCWSTR archivePath, DWORD attributes, LPCWSTR destFolder,
                         const UnzipProgress* progress, UpdateJournal* journal);
