/*
 * Builds a shortcut in memory through IShellLinkW and saves it through IPersistFile, a second
 * interface of the same object.
 */
#include "install/file_shortcut.h"

#include "install/com_ptr.h"
#include "support/log.h"

bool CreateFileShortcut(LPCWSTR runpath, LPCWSTR szDPPath, LPCWSTR appName, LPCWSTR startPath, WORD hotkey,
                        LPCWSTR description, LPCWSTR arguments, int showCommand) {
  ComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(link.Receive())))) {
    return false;
  }
  ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Receive())))) return false;

  // The results of the setters are ignored; only getting the two interfaces, building the path and
  // saving decide what is returned.
  link->SetPath(runpath);
  if (startPath != nullptr) link->SetWorkingDirectory(startPath);
  if (hotkey != 0) link->SetHotkey(hotkey);
  if (description != nullptr) link->SetDescription(description);
  link->SetShowCmd(showCommand);
  if (arguments != nullptr) link->SetArguments(arguments);

  // Room for 259 characters and the terminator; a longer path is logged and refused, not saved cut
  // short.
  WCHAR linkPath[MAX_PATH] = {};
  if (FAILED(StringCchPrintfW(linkPath, MAX_PATH, L"%s\\%s", szDPPath, appName))) {
    WriteLog(3, L"CreateFileShortcut: link path too long, szDPPath = %s, appName = %s", szDPPath, appName);
    return false;
  }
  return SUCCEEDED(file->Save(linkPath, TRUE));
}
