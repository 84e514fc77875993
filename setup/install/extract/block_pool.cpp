#include "install/extract/block_pool.h"

#include <algorithm>
#include <set>

#include "install/extract/archive_names.h"
#include "install/extract/block_plan.h"
#include "install/extract/entry_name.h"
#include "install/extract/unzip7zip.h"
#include "support/folder_helpers.h"

namespace {
// The folders one thread has made by the time it fails at entry `failed` (in upper case):
// every folder entry before it, and the folders every entry before it, and it, lie in.
std::set<std::wstring> FoldersReached(const CSzArEx& db, const std::wstring& destination, UInt32 failed) {
  std::set<std::wstring> reached;
  for (UInt32 i = 0; i <= failed && i < db.NumFiles; ++i) {
    std::wstring path;
    if (!EntryOutputPath(destination.c_str(), ArchiveEntryName(db, i).c_str(), &path)) continue;
    path = PathKey(path);
    if (i < failed && SzArEx_IsDir(&db, i)) reached.insert(path);
    for (const std::wstring& folder : FoldersAbove(path, destination.size())) reached.insert(folder);
  }
  return reached;
}

// By block: those the pool takes. One block, or one thread, is written by the extraction's thread.
std::vector<bool> PoolBlocks(const CSzArEx& db, const std::wstring& destination, UINT threads) {
  if (threads < 2 || db.db.NumFolders < 2) return std::vector<bool>(db.db.NumFolders);
  return BlocksAhead(db, destination);
}
}  // namespace

BlockPool::BlockPool(const CSzArEx& db, HANDLE archive, const std::wstring& destination, BlockBytes& own,
                     UINT threads, UpdateJournal* journal)
    : m_db(db), m_destination(destination), m_own(own), m_claims(db, PoolBlocks(db, destination, threads)) {
  const size_t workers = std::min<size_t>(std::min(threads, kMostExtractionThreads), m_claims.Count());
  for (size_t n = 0; n < workers; ++n)
    m_workers.push_back(std::make_unique<BlockWorker>(db, archive, destination, m_claims, n, journal));
}

void BlockPool::Begin() {
  for (auto& worker : m_workers) {
    if (!worker->Begin()) break;
    ++m_started;
  }
}

SRes BlockPool::Write(UInt32 index, EntryWriter& writer) {
  const UInt32 folder = m_db.FileToFolder[index];
  if (folder == 0xFFFFFFFF) return writer.Write(index);
  if (folder != m_folder) {
    if (m_piped) writer.UseBlockBytes(m_own);
    m_piped = false;
    m_folder = folder;
    m_taker = m_started > 0 && m_claims.Ahead(folder) ? m_claims.Reach(folder) : BlockClaims::kExtraction;
  }
  if (m_taker == BlockClaims::kExtraction || m_piped) return writer.Write(index);
  return m_workers[m_taker]->Take(index, writer, &m_piped);
}

void BlockPool::Finish(UInt32 failed) {
  for (size_t n = 0; n < m_started; ++n) m_workers[n]->Stop();
  if (failed >= m_db.NumFiles) return;
  std::vector<std::wstring> folders;
  for (size_t n = 0; n < m_started; ++n) {
    for (const CreatedByEntry& created : m_workers[n]->Untaken()) {
      if (!created.file.empty()) DeleteFileForce(created.file.c_str());
      folders.insert(folders.end(), created.folders.begin(), created.folders.end());
    }
  }
  if (folders.empty()) return;
  // Deeper folders first, whichever worker made them.
  std::sort(folders.begin(), folders.end(),
            [](const std::wstring& a, const std::wstring& b) { return a.size() > b.size(); });
  const std::set<std::wstring> reached = FoldersReached(m_db, m_destination, failed);
  for (const std::wstring& folder : folders)
    if (reached.count(PathKey(folder)) == 0) RemoveDirectoryW(folder.c_str());
}
