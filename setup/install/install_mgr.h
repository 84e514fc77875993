// COXInstallMgr: the installation engine. It owns the install folder and runs one of the
// two install sequences:
//   wizard: SetInstallNotify, SetInstallPath, then RunInstall on a worker thread; progress
//           goes to the wizard window as posted WM_INSTALL_PROGRESS, start and end through
//           IInstallNotify;
//   silent: SilentInstall on the main thread; the result goes to the update program's
//           window as the registered update-result message.
// Only the extraction (and, when silent, the free-space rule) can fail an install; every
// other step's failure is ignored. No lock protects the manager: while RunInstall runs,
// nothing else may call it.
#pragma once

#include <string>
#include <vector>

#include "install/install_notify.h"
#include "win32/api.h"

class COXInstallMgr {
 public:
  // Registers the update-result message.
  COXInstallMgr();
  virtual ~COXInstallMgr();
  COXInstallMgr(const COXInstallMgr&) = delete;
  COXInstallMgr& operator=(const COXInstallMgr&) = delete;

  // Stores notify unless it is null.
  void SetInstallNotify(IInstallNotify* notify);
  // Ends the folder with "\" and, unless it already holds "Corvexa\", appends "Corvexa\".
  void SetInstallPath(const std::wstring& folder);
  // The install path; when empty, first filled from the uninstall entry's "InstallPath"
  // (if that folder exists) or else <roaming app data>\Corvexa\.
  std::wstring GetInstallPath();

  void RunInstall();
  void SilentInstall();

  // Posts the update-result message (wParam 1 or 0) to the window titled
  // "Corvexa_Update_MainWindow", when there is one.
  void NotifyUpdateWindow(bool success);

  // Free space (silent install only): true when the install drive has 50 MB, or when the
  // install path could be moved to <largest fixed drive>\Corvexa\.
  bool CheckInstallSpace();
  static bool GetDiskFreeSpaceMB(const std::wstring& path, ULONGLONG& freeMB);
  static bool FindLargestFixedDrive(std::wstring& driveRoot);

  void DeleteUserData();
  void DeleteHtmlCache();

  // Writes the payload resource to <install path>Active.7z, unpacks it into the install
  // folder and deletes it again.
  bool ExtractPayload(bool reportProgress);
  // Rolls back an update that a setup stopped in the middle (killed, power lost) left in the
  // install folder, before anything else happens there.
  void FinishInterruptedUpdate();

  static bool IsProcessRunning(LPCWSTR exeName);
  void KillClientProcesses();

  void RemoveOldRegistryKeys();
  void RemovePreviousInstall();
  void WriteUninstallInfo();
  void RegisterUrlProtocol();
  void WriteUpdateFlags();
  void ShiftUpdateFlags();

  void DeleteDesktopShortcut(LPCWSTR linkName);
  void RemoveOldShortcuts();
  void CreateShortcuts();

 private:
  void InstallStep(int stepId, UINT progress);
  // ExtractPayload; allOrNothing: an update over the install folder that leaves it as it
  // was when the extraction fails (UpdateJournal).
  bool ExtractPayload(bool reportProgress, bool allOrNothing);
  // Step 2's removal of the previous installation from the install folder.
  void RemoveInstallFolder();
  // The names at the top of the payload archive (empty when it cannot be read).
  static std::vector<std::wstring> PayloadTopLevelNames();
  void DeleteStartMenuFolder();
  void AuthorizeFirewall();

  IInstallNotify* m_pNotify = nullptr;
  std::wstring m_strInstallPath;
  UINT m_uUpdateResultMsg = 0;
};
