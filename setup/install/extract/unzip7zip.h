// Unpacking a 7z archive into a folder with the LZMA SDK's 7z decoder.
#pragma once

#include <string>

#include "install/extract/update_journal.h"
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
// The same, reading the archive through a handle the caller opened with read access, with up
// to `threads` threads (BlockPool): the solid blocks are decoded and written by a pool of
// threads, each block through its own dictionary, while this one takes every entry in
// archive order, writing the rest of a block itself from its decoded bytes once it would
// wait for it. The progress calls, the log lines and the outcome of a failure are those of
// one thread, and every other thread has ended when this returns. With one thread, or an
// archive of one block, all is written here.
// With a journal, what is written is recorded in it for a rollback (EntryWriter).
bool Unzip7zipFile(HANDLE zipFile, LPCWSTR szDestFolder, const UnzipProgress* progress, UINT threads,
                   UpdateJournal* journal = nullptr);
// The most threads an extraction uses.
const UINT kMostExtractionThreads = 8;
// The processors this process may run on (UsableProcessorCount), at most kMostExtractionThreads.
UINT ExtractionThreads();

// A folder's full path without a trailing "\" (empty when it has none or is too long): the
// form the extraction writes below, and an update's journal records paths in.
std::wstring FullFolderPath(LPCWSTR folder);

// The number of entries (folders included) of the archive Unzip7zip opened last.
UINT GetUnzipEntryTotal();
