// Removal of the client's data: the per-user data below roaming app data (the folder
// itself stays) and the all-users HTML cache. Missing folders and files are no error.
#include "install/install_mgr.h"
#include "support/data_folders.h"
#include "support/folder_helpers.h"
#include "support/log.h"

void COXInstallMgr::DeleteUserData() {
  DeleteFolder(GetCacheFolder(false).c_str(), DeleteAll);
  DeleteFolder(GetLogFolder(false).c_str(), DeleteAll);
  DeleteFolder(GetUploadFolder(false).c_str(), DeleteAll);
  DeleteFolder(GetUpdateFolder(false).c_str(), DeleteAll);
  DeleteFileForce(GetConfigIniPath().c_str());
}

void COXInstallMgr::DeleteHtmlCache() {
  WCHAR html[MAX_PATH] = {};
  if (FAILED(StringCchPrintfW(html, MAX_PATH, L"%s\\html", GetCommonDataFolder(false).c_str()))) {
    WriteLog(3, L"DeleteHtmlCache: html cache path too long");
    return;
  }
  if (PathIsDirectoryW(html)) DeleteFolder(html, DeleteAll);
}
