// Writes the entries of an opened archive below a destination: one thread's share of the
// work, with its own read position, block decoder, held folders and log. Entry names that
// would leave the destination or mean something else to Windows are refused; links are
// never followed (a link where a folder or file goes is removed as a link and logged).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "install/extract/archive_look.h"
#include "install/extract/archive_names.h"
#include "install/extract/block_bytes.h"
#include "install/extract/block_cache.h"
#include "install/extract/entry_folders.h"
#include "install/extract/entry_log.h"
#include "install/extract/file_placer.h"
#include "install/extract/folder_stream.h"
#include "install/extract/update_journal.h"
#include "support/scoped_handle.h"

// What writing an entry made that was not there before it.
struct CreatedByEntry {
  std::wstring file;                 // empty when the file existed and was overwritten
  std::vector<std::wstring> folders; // in the order they were created
};

class EntryWriter {
 public:
  // destination: a full path without a trailing "\". The files of blocks decoded piece by
  // piece come from `blocks`, the others through the look stream, which is this writer's
  // alone. With a journal (an update that is all or nothing), the folders and files it adds
  // are recorded there and every file is written under a name of its own before it takes
  // its place (FilePlacer); without, files are written in place. The database, the look
  // stream, the bytes, the log and the journal must outlive the writer.
  EntryWriter(const CSzArEx& db, ArchiveLook& look, BlockBytes& blocks, const std::wstring& destination,
              EntryLog& log, UpdateJournal* journal = nullptr);

  // Holds the destination itself; false, logged, when it cannot be held as a folder.
  bool HoldDestination();
  // Asked between pieces of a file: when it answers true the file is given up, deleted,
  // and Write returns SZ_ERROR_PROGRESS.
  void SetStopCheck(std::function<bool()> stopRequested) { m_stopRequested = std::move(stopRequested); }
  // From now on the files of blocks decoded piece by piece come from `blocks`.
  void UseBlockBytes(BlockBytes& blocks) { m_blocks = &blocks; }

  // Writes entry `index` (a folder, or a file with its attributes). The first failure is
  // the result (the SDK's code, SZ_ERROR_ARCHIVE for a refused name, SZ_ERROR_FAIL for an
  // output that cannot be made or written); a file that turns out damaged, or cut short by
  // the drive, is deleted. *created, when given, receives what this entry created.
  SRes Write(UInt32 index, CreatedByEntry* created = nullptr);

 private:
  SRes WriteFileEntry(UInt32 index, const std::wstring& filePath, CreatedByEntry* created);
  HANDLE CreateOutputFile(LPCWSTR filePath, bool* existed);
  SRes StreamFile(UInt32 index, LPCWSTR filePath, ScopedHandle& output);

  const CSzArEx& m_db;
  ArchiveLook& m_look;
  std::wstring m_destination;
  EntryLog& m_log;
  EntryFolders m_folders;
  BlockBytes* m_blocks;
  BlockCache m_cache;
  std::function<bool()> m_stopRequested;
  std::unique_ptr<FilePlacer> m_placer;  // with a journal
};
