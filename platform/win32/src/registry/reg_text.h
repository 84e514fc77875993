// Hives as text in the registry editor's export format ("Windows Registry Editor Version
// 5.00"), written in UTF-8 rather than the editor's UTF-16 so that the files read well in
// any editor. Strings are "quoted" (with \\ and \" escapes), DWORDs dword:xxxxxxxx, other
// data hex(<type>):bytes as the editor writes it (string bytes of REG_EXPAND_SZ and
// REG_MULTI_SZ in UTF-16LE), long hex lines continued with a backslash.
#pragma once

#include <string>

#include "registry/reg_tree.h"

namespace winlayer {

std::string SerializeHive(const RegKey& root, const std::wstring& rootName);
// Keys outside `rootName` and malformed lines are skipped.
RegKey ParseHive(const std::string& text, const std::wstring& rootName);

}  // namespace winlayer
