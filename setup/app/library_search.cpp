#include "app/library_search.h"

#include "win32/api.h"

namespace {
// SetDefaultDllDirectories exists from Windows 8 (and Windows 7 with KB2533623); it is
// looked up so the program still starts where it is missing.
using SetDefaultDllDirectoriesProc = BOOL(WINAPI*)(DWORD);
}  // namespace

LibrarySearch RestrictLibrarySearch() {
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  auto setDefault = kernel == nullptr ? nullptr
                                      : reinterpret_cast<SetDefaultDllDirectoriesProc>(reinterpret_cast<void*>(
                                            GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (setDefault != nullptr && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32) != FALSE) return LibrarySearch::SystemFolderOnly;
  if (SetDllDirectoryW(L"") != FALSE) return LibrarySearch::NoCurrentFolder;
  return LibrarySearch::Unrestricted;
}

const wchar_t* LibrarySearchText(LibrarySearch search) {
  switch (search) {
    case LibrarySearch::SystemFolderOnly: return L"library search: system folder only";
    case LibrarySearch::NoCurrentFolder: return L"library search: current folder removed (no SetDefaultDllDirectories)";
    case LibrarySearch::Unrestricted: break;
  }
  return L"library search: not restricted";
}
