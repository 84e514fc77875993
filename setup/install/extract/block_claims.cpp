#include "install/extract/block_claims.h"

BlockClaims::BlockClaims(const CSzArEx& db, const std::vector<bool>& ahead)
    : m_entries(db.db.NumFolders), m_through(db.NumFiles), m_taker(db.db.NumFolders, kNobody) {
  UInt64 bytes = 0;
  for (UInt32 i = 0; i < db.NumFiles; ++i) {
    const UInt32 folder = db.FileToFolder[i];
    if (folder != 0xFFFFFFFF && ahead[folder]) m_entries[folder].push_back(i);
    bytes += SzArEx_GetFileSize(&db, i);
    m_through[i] = bytes;
  }
  for (UInt32 folder = 0; folder < db.db.NumFolders; ++folder)
    if (!m_entries[folder].empty()) m_order.push_back(folder);
}

bool BlockClaims::TakeNext(size_t thread, UInt32* folder) {
  CLockGuard guard(&m_lock);
  if (m_failed || m_next == m_order.size()) return false;
  *folder = m_order[m_next++];
  m_taker[*folder] = thread;
  return true;
}

size_t BlockClaims::Reach(UInt32 folder) {
  CLockGuard guard(&m_lock);
  while (m_taker[folder] == kNobody && m_next < m_order.size()) m_taker[m_order[m_next++]] = kExtraction;
  return m_taker[folder];
}

void BlockClaims::Failed() {
  CLockGuard guard(&m_lock);
  m_failed = true;
}
