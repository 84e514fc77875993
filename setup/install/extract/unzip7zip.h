// Unpacking a 7z archive into a folder with the LZMA SDK's 7z decoder.
#pragma once

#include "win32/api.h"

// Called once per entry, before it is processed, with the entry's index.
typedef void (*UnzipProgressCallback)(void* userData, const UINT* entryIndex);

struct UnzipProgress {
  UnzipProgressCallback callback;  // may be null
  void* userData;                  // passed through unchanged
};

// Unpacks every entry of szZipFile below szDestFolder, creating missing folders, in
// archive order, with ExtractionThreads threads (see Unzip7zipFile). Entries whose names
// would leave the destination or mean something else to Windows (IsSafeEntryName,
// EntryOutputPath) are refused. Links are never followed: a
// link where the destination, a folder or a file of the payload goes is removed as a link
// (and logged), and the folders written into are held so that none is swapped for a link
// meanwhile (EntryFolders). The first failure ends the extraction; nothing extracted
// before it is rolled back. True when every entry was unpacked.
bool Unzip7zip(LPCWSTR szZipFile, LPCWSTR szDestFolder, const UnzipProgress* progress);
// The same, reading the archive through a handle the caller opened with read access. With
// two threads, the solid blocks after the first are decoded by a second thread (BlockWorker)
// while this one writes the first block's; the second writes their files until this one is
// free to write them from its decoded bytes. The progress calls, the log lines
// and the outcome of a failure are those of one thread, in archive order, and the second
// thread has ended when this returns. With one thread, or an archive of one block, all is
// written here.
bool Unzip7zipFile(HANDLE zipFile, LPCWSTR szDestFolder, const UnzipProgress* progress, UINT threads);
// 2 when this process may run on two processors or more (UsableProcessorCount), else 1.
UINT ExtractionThreads();

// The number of entries (folders included) of the archive Unzip7zip opened last.
UINT GetUnzipEntryTotal();
