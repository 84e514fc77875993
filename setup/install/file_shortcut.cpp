#include "install/file_shortcut.h"

#include "install/com_ptr.h"

bool CreateFileShortcut(LPCWSTR runpath, LPCWSTR szDPPath, LPCWSTR appName, LPCWSTR startPath, WORD hotkey,
                        LPCWSTR description, LPCWSTR arguments, int showCommand) {
  ComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(link.Receive())))) {
    return false;
  }
  ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Receive())))) return false;

  link->SetPath(runpath);
  if (startPath != nullptr) link->SetWorkingDirectory(startPath);
  if (hotkey != 0) link->SetHotkey(hotkey);
  if (description != nullptr) link->SetDescription(description);
  link->SetShowCmd(showCommand);
  if (arguments != nullptr) link->SetArguments(arguments);

  WCHAR linkPath[MAX_PATH] = {};
  wsprintfW(linkPath, L"%s\\%s", szDPPath, appName);
  return SUCCEEDED(file->Save(linkPath, TRUE));
}
