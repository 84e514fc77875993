// The setup runs elevated from wherever it was saved (often a downloads folder that other
// programs write to): libraries must come from the system folder only, never from beside
// the program or from the current folder.
#pragma once

enum class LibrarySearch {
  SystemFolderOnly,  // SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)
  NoCurrentFolder,   // older systems: SetDllDirectoryW(L"") takes the current folder out
  Unrestricted,      // both calls failed
};

// Restricts the library search of this process, then loads the libraries that the window
// code pulls in by name (the theme library) from the system folder by full path, so that a
// later load by name finds them loaded whatever the loader's search does for dependencies.
// Called first, before anything loads a library.
LibrarySearch RestrictLibrarySearch();

// The log line that describes the outcome.
const wchar_t* LibrarySearchText(LibrarySearch search);
