#include "install/extract/unzip7zip.h"

#include <string>

#include "install/extract/archive_look.h"
#include "install/extract/block_pool.h"
#include "install/extract/entry_log.h"
#include "install/extract/entry_writer.h"
#include "install/extract/folder_stream.h"
#include "lzma/sdk.h"
#include "support/log.h"
#include "support/os_info.h"
#include "support/scoped_handle.h"

namespace {
// Set when an archive is opened; the install manager's progress callback reads it.
UINT g_nUnzipTotal = 0;

// The opened archive's database, freed with the allocator it was read with.
struct ArchiveDatabase {
  CSzArEx db{};
  ArchiveDatabase() { SzArEx_Init(&db); }
  ~ArchiveDatabase() { SzArEx_Free(&db, &g_szAlloc); }
  ArchiveDatabase(const ArchiveDatabase&) = delete;
  ArchiveDatabase& operator=(const ArchiveDatabase&) = delete;
};

// The first entry with data, and its block; NumFiles when there is none.
UInt32 FirstEntryWithData(const CSzArEx& db) {
  UInt32 i = 0;
  while (i < db.NumFiles && db.FileToFolder[i] == 0xFFFFFFFF) ++i;
  return i;
}
}  // namespace

bool Unzip7zip(LPCWSTR szZipFile, LPCWSTR szDestFolder, const UnzipProgress* progress) {
  if (szZipFile == nullptr || szDestFolder == nullptr) return false;
  if (!PathFileExistsW(szZipFile) || !PathFileExistsW(szDestFolder)) return false;
  const ScopedHandle file(CreateFileW(szZipFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) {
    WriteLog(3, L"InFile_OpenW fail szZipFile=%s", szZipFile);
    return false;
  }
  return Unzip7zipFile(file.Get(), szDestFolder, progress, ExtractionThreads());
}

bool Unzip7zipFile(HANDLE zipFile, LPCWSTR szDestFolder, const UnzipProgress* progress, UINT threads,
                   UpdateJournal* journal) {
  if (szDestFolder == nullptr || !PathFileExistsW(szDestFolder)) return false;
  const std::wstring destination = FullFolderPath(szDestFolder);
  if (destination.empty()) return false;

  ArchiveLook look(zipFile);
  ArchiveDatabase archive;
  if (look.Init() != SZ_OK) return false;
  CrcGenerateTable();
  if (SzArEx_Open(&archive.db, look.Stream(), &g_szAlloc, &g_szAlloc) != SZ_OK) return false;
  const CSzArEx& db = archive.db;

  g_nUnzipTotal = db.NumFiles;
  EntryLog log(false);
  FolderStream stream(db, look.Stream());
  EntryWriter writer(db, look, stream, destination, log, journal);
  const UInt32 firstData = FirstEntryWithData(db);
  BlockPool pool(db, zipFile, destination, stream, threads, journal);

  SRes res = writer.HoldDestination() ? SZ_OK : SZ_ERROR_FAIL;
  UInt32 i = 0;
  for (; i < db.NumFiles && res == SZ_OK; ++i) {
    // The workers start once the entries listed before the first file with data (the
    // folders, as packers list them) are made, so that they find them as one thread would.
    if (i == firstData) pool.Begin();
    if (progress != nullptr && progress->callback != nullptr) progress->callback(progress->userData, &i);
    res = pool.Write(i, writer);
  }
  pool.Finish(res == SZ_OK ? db.NumFiles : i - 1);
  return res == SZ_OK;
}

UINT ExtractionThreads() {
  const UINT processors = UsableProcessorCount();
  return processors < kMostExtractionThreads ? processors : kMostExtractionThreads;
}

std::wstring FullFolderPath(LPCWSTR folder) {
  WCHAR full[MAX_PATH] = {};
  const DWORD length = GetFullPathNameW(folder, MAX_PATH, full, nullptr);
  if (length == 0 || length >= MAX_PATH) return std::wstring();
  std::wstring path(full);
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

UINT GetUnzipEntryTotal() {
  return g_nUnzipTotal;
}
