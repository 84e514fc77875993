// The payload: the client as a 7z archive in resource ("Active7z", 132) of the setup
// program, written to <install path>Active.7z, unpacked into the install folder, deleted;
// held throughout (UnzipPayloadArchive).
#include "install/extract/archive_names.h"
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

// Extraction runs from 10 % to 90 % of the install: percent of entries done times 0.9;
// values of 10 and below are not posted.
void OnUnzipProgress(void* userData, const UINT* entryIndex) {
  const UINT done = *entryIndex * 100 / GetUnzipEntryTotal();
  const UINT percent = static_cast<UINT>(done * 0.9);
  if (percent > 10) PostInstallProgress(percent);
}
}  // namespace

bool COXInstallMgr::ExtractPayload(bool reportProgress) {
  // The install folder, held while the archive is written and unpacked in it.
  std::wstring folder = m_strInstallPath;
  while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  std::vector<std::wstring> notes;
  const std::unique_ptr<HeldFolder> install = HoldOwnFolder(folder, true, &notes);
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
                          m_strInstallPath.c_str(), reportProgress ? &progress : nullptr);
  WriteLog(3, L"~~~Unzip7zip, res = %d", unzipped ? 1 : 0);
  return unzipped;
}

std::vector<std::wstring> COXInstallMgr::PayloadTopLevelNames() {
  std::vector<std::wstring> names;
  DWORD size = 0;
  const void* payload = LoadResourceData(CPaintManagerUI::GetInstance(), kPayloadId, kPayloadType, &size);
  Read7zipTopLevelNames(payload, size, names);
  return names;
}
