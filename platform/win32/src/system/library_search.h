// Where LoadLibraryW looks for a library named without a folder, as Windows' search order:
// the program's folder, the system folder, the Windows folder, then the current folder;
// SetDllDirectoryW adds a folder in place of the current one (an empty one only removes the
// current folder); SetDefaultDllDirectories replaces the order with the folders its flags name.
#pragma once

#include <string>
#include <vector>

namespace winlayer {

// The Windows paths to try, in order, for a bare library name.
std::vector<std::wstring> LibrarySearchPaths(const std::wstring& name);

}  // namespace winlayer
