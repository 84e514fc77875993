// The item ID lists of the folder dialog: one item holding a file-system folder's Windows
// path, allocated with CoTaskMemAlloc (callers free them with CoTaskMemFree).
#pragma once

#include <optional>
#include <string>

#include "win32/dialogs.h"

namespace winlayer {

PIDLIST_ABSOLUTE MakeFolderItemList(const std::wstring& folder);
// The folder of a list made here; nullopt for any other list.
std::optional<std::wstring> FolderOfItemList(PCIDLIST_ABSOLUTE list);

}  // namespace winlayer
