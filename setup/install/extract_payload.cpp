// The payload: the client as a 7z archive in resource ("Active7z", 132) of the setup
// program, written to <install path>Active.7z, unpacked into the install folder, deleted;
// held throughout (UnzipPayloadArchive).
#include "install/extract/archive_names.h"
#include "install/extract/update_journal.h"
#include "install/extract/update_rollback.h"
#include "install/install_mgr.h"
#include "install/payload_archive.h"
#include "install/progress_window.h"
#include "skinui/skinui.h"
#include "support/log.h"
#include "support/own_folder.h"
#include "support/resource_helpers.h"

namespace {
const WORD kPayloadId = 132;
const wchar_t kPayloadType[] = L"Active7z";

// Starts an all-or-nothing extraction in folder; null, with what was begun removed, when its
// journal cannot be made.
std::unique_ptr<UpdateJournal> BeginUpdate(const std::wstring& folder, std::vector<std::wstring>* notes) {
  auto journal = std::make_unique<UpdateJournal>();
  if (journal->Open(folder, notes)) return journal;
  journal.reset();
  RollBackUpdate(folder, notes);
  return nullptr;
}

// Ends it: complete, its bookkeeping goes; failed, the install folder is given back as it
// was. True when complete.
bool EndUpdate(std::unique_ptr<UpdateJournal> journal, const std::wstring& folder, bool unzipped) {
  const bool complete = unzipped && journal->Commit();
  journal.reset();
  std::vector<std::wstring> notes;
  RollBackUpdate(folder, &notes);
  for (const std::wstring& note : notes) WriteLog(3, L"%s", note.c_str());
  return complete;
}

// Extraction runs from 10 % to 90 % of the install: percent of entries done times 0.9;
// values of 10 and below are not posted.
void OnUnzipProgress(void* userData, const UINT* entryIndex) {
  const UINT done = *entryIndex * 100 / GetUnzipEntryTotal();
  const UINT percent = static_cast<UINT>(done * 0.9);
  if (percent > 10) PostInstallProgress(percent);
}
}  // namespace

bool COXInstallMgr::ExtractPayload(bool reportProgress) {
  return ExtractPayload(reportProgress, false);
}

bool COXInstallMgr::ExtractPayload(bool reportProgress, bool allOrNothing) {
  // The install folder, held while the archive is written and unpacked in it.
  const std::wstring folder = FullFolderPath(m_strInstallPath.c_str());
  const bool folderExisted = PathIsDirectoryW(folder.c_str()) != FALSE;
  std::vector<std::wstring> notes;
  std::unique_ptr<HeldFolder> install = HoldOwnFolder(folder, true, &notes);
  std::unique_ptr<UpdateJournal> journal;
  if (install && allOrNothing && !(journal = BeginUpdate(folder, &notes))) install.reset();
  for (const std::wstring& note : notes) WriteLog(3, L"%s", note.c_str());
  if (!install) return false;

  WCHAR archive[MAX_PATH] = {};
  wcsncpy(archive, m_strInstallPath.c_str(), MAX_PATH - 1);
  PathAppendW(archive, L"Active.7z");
  DWORD size = 0;
  const void* payload = LoadResourceData(CPaintManagerUI::GetInstance(), kPayloadId, kPayloadType, &size);
  const UnzipProgress progress{OnUnzipProgress, nullptr};
  const bool unzipped =
      UnzipPayloadArchive(payload, size, archive, reportProgress ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_NORMAL,
                          m_strInstallPath.c_str(), reportProgress ? &progress : nullptr, journal.get());
  WriteLog(3, L"~~~Unzip7zip, res = %d", unzipped ? 1 : 0);
  if (!allOrNothing) return unzipped;
  const bool complete = EndUpdate(std::move(journal), folder, unzipped);
  install.reset();
  // A folder this run created leaves with what it held.
  if (!complete && !folderExisted) RemoveDirectoryW(folder.c_str());
  return complete;
}

void COXInstallMgr::FinishInterruptedUpdate() {
  const std::wstring folder = FullFolderPath(GetInstallPath().c_str());
  if (folder.empty() || !PathIsDirectoryW(folder.c_str())) return;
  std::vector<std::wstring> notes;
  if (RollBackUpdate(folder, &notes)) notes.insert(notes.begin(), L"~~~An interrupted update is rolled back: " + folder);
  for (const std::wstring& note : notes) WriteLog(3, L"%s", note.c_str());
}

std::vector<std::wstring> COXInstallMgr::PayloadTopLevelNames() {
  std::vector<std::wstring> names;
  DWORD size = 0;
  const void* payload = LoadResourceData(CPaintManagerUI::GetInstance(), kPayloadId, kPayloadType, &size);
  Read7zipTopLevelNames(payload, size, names);
  return names;
}
