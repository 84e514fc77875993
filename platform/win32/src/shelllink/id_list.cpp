/*
 * Converts between a local path and its item list: the computer, the drive, one file entry per
 * component, and a zero word. Building looks up each growing prefix on disk for its facts and
 * short name, with substitutes for parts that do not exist. Parsing walks the items through a
 * bounded reader and refuses a list that is cut short or holds an unexpected kind of item.
 */
#include "shelllink/id_list.h"

#include "shelllink/file_entry_item.h"
#include "shelllink/short_name.h"
#include "shelllink/target_facts.h"

namespace winlayer {
namespace {

constexpr BYTE kRootItem = 0x1F;
constexpr BYTE kMyComputerSortIndex = 0x50;
constexpr BYTE kVolumeItem = 0x2F;
constexpr size_t kVolumeItemSize = 0x19;
// {20D04FE0-3AEA-1069-A2D8-08002B30309D}, the computer, in its stored byte order.
constexpr BYTE kMyComputer[16] = {0xE0, 0x4F, 0xD0, 0x20, 0xEA, 0x3A, 0x69, 0x10,
                                  0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D};

void PutRootAndVolume(ByteWriter& list, wchar_t drive) {
  list.Put<WORD>(2 + 2 + sizeof kMyComputer);
  list.Put<BYTE>(kRootItem);
  list.Put<BYTE>(kMyComputerSortIndex);
  list.Put(Bytes(kMyComputer, kMyComputer + sizeof kMyComputer));
  list.Put<WORD>(kVolumeItemSize);
  list.Put<BYTE>(kVolumeItem);
  std::string root = {static_cast<char>(drive), ':', '\\'};
  list.Put(root);
  // Fills the item up to its declared 25 bytes: 3 for size and type, 3 for "C:\", then 19 zeros.
  list.Zeros(kVolumeItemSize - 3 - root.size());
}

}  // namespace

Bytes IdListForPath(const WinPath& path) {
  ByteWriter list;
  PutRootAndVolume(list, path.drive);
  WinPath prefix{path.drive, {}};
  for (size_t i = 0; i < path.components.size(); ++i) {
    // Taken before the component is added, because the short name is looked up in the parent
    // folder.
    auto folder = HostPath(prefix);
    prefix.components.push_back(path.components[i]);
    TargetFacts facts = FactsOf(FormatWindowsPath(prefix));
    bool last = i + 1 == path.components.size();
    // Missing parts count as folders on the way and a file at the end.
    bool isFolder = facts.exists ? facts.Folder() : !last;
    if (!facts.exists) facts.attributes = isFolder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    // Without a host path for the parent there is nowhere to look up a short name, so the long one
    // stands in.
    std::wstring shortName = folder ? ShortName(*folder, path.components[i]) : path.components[i];
    list.Put(FileEntryItem(path.components[i], shortName, facts, isFolder));
  }
  list.Put<WORD>(0);
  return list.Data();
}

std::optional<std::wstring> PathOfIdList(const BYTE* list, size_t size) {
  ByteReader reader(list, size);
  WORD rootSize = reader.Get<WORD>();
  // A size below 2 cannot cover its own field. Asking for the full list size then makes Take fail,
  // since two bytes are already consumed, and avoids the subtraction wrapping around.
  const BYTE* root = reader.Take(rootSize >= 2 ? rootSize - 2 : size);
  // The identifier starts after the type byte and the sort index; the sort index is not compared.
  if (!root || rootSize != 0x14 || root[0] != kRootItem || std::memcmp(root + 2, kMyComputer, 16) != 0)
    return std::nullopt;
  WORD volumeSize = reader.Get<WORD>();
  const BYTE* volume = reader.Take(volumeSize >= 2 ? volumeSize - 2 : size);
  if (!volume || volumeSize < 6 || (volume[0] & 0x70) != 0x20 || volume[2] != ':') return std::nullopt;
  WinPath path{static_cast<wchar_t>(volume[1]), {}};
  for (;;) {
    WORD itemSize = reader.Get<WORD>();
    // Get returns 0 after a failed read, so this test must come before the terminator test;
    // otherwise a truncated list would pass as complete.
    if (!reader.ok()) return std::nullopt;
    if (itemSize == 0) break;
    const BYTE* body = reader.Take(itemSize >= 2 ? itemSize - 2 : size);
    if (!body) return std::nullopt;
    // Steps back over the size field, because FileEntryName expects the whole item and its offsets
    // count from there.
    auto name = FileEntryName(body - 2, itemSize);
    if (!name) return std::nullopt;
    path.components.push_back(*name);
  }
  return FormatWindowsPath(path);
}

// Takes no bound, so the list must be properly terminated. Size words include themselves and the
// terminator adds 2, so an empty list has length 2.
size_t IdListLength(const BYTE* list) {
  size_t length = 0;
  for (;;) {
    WORD size = static_cast<WORD>(list[length] | list[length + 1] << 8);
    length += size ? size : 2;
    if (!size) return length;
  }
}

}  // namespace winlayer
