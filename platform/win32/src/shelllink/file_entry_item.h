// The shell item of one file or folder: its short name in the item itself and its long
// name in the 0xBEEF0004 extension block, as Windows 8 and later write them (version 9).
#pragma once

#include <optional>
#include <string>

#include "shelllink/byte_stream.h"
#include "shelllink/target_facts.h"

namespace winlayer {

Bytes FileEntryItem(const std::wstring& longName, const std::wstring& shortName, const TargetFacts& facts,
                    bool folder);

// The long name of a file entry item (whole item, size field included); its primary name
// when it has no extension block. nullopt when the item is no file entry.
std::optional<std::wstring> FileEntryName(const BYTE* item, size_t size);

}  // namespace winlayer
