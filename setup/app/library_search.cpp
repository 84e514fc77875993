#include "app/library_search.h"

#include <string>

#include "win32/api.h"

namespace {

// SetDefaultDllDirectories exists from Windows 8 (and Windows 7 with KB2533623); it is
// looked up so the program still starts where it is missing.
using SetDefaultDllDirectoriesProc = BOOL(WINAPI*)(DWORD);

// System libraries outside the known DLLs that the common controls and dialogs load by name.
const wchar_t* const kPreloaded[] = {L"uxtheme.dll", L"msimg32.dll"};

LibrarySearch RestrictSearchOrder() {
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  auto setDefault = kernel == nullptr ? nullptr
                                      : reinterpret_cast<SetDefaultDllDirectoriesProc>(reinterpret_cast<void*>(
                                            GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (setDefault != nullptr && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32) != FALSE) return LibrarySearch::SystemFolderOnly;
  if (SetDllDirectoryW(L"") != FALSE) return LibrarySearch::NoCurrentFolder;
  return LibrarySearch::Unrestricted;
}

void PreloadFromSystemFolder() {
  WCHAR folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  for (const wchar_t* name : kPreloaded) {
    const std::wstring path = std::wstring(folder, length) + L"\\" + name;
    // Kept loaded for the life of the process; where the system has none, nothing is loaded.
    LoadLibraryW(path.c_str());
  }
}

}  // namespace

LibrarySearch RestrictLibrarySearch() {
  const LibrarySearch search = RestrictSearchOrder();
  PreloadFromSystemFolder();
  return search;
}

const wchar_t* LibrarySearchText(LibrarySearch search) {
  switch (search) {
    case LibrarySearch::SystemFolderOnly: return L"library search: system folder only";
    case LibrarySearch::NoCurrentFolder: return L"library search: current folder removed (no SetDefaultDllDirectories)";
    case LibrarySearch::Unrestricted: break;
  }
  return L"library search: not restricted";
}
