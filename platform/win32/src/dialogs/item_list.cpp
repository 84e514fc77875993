/*
 * Packs a folder path into a single-item ID list and reads it back. Each item starts with its
 * 16-bit size, followed by a tag that tells these lists from others, and a zero size ends the
 * list.
 */
#include "dialogs/item_list.h"

#include <cstring>

#include "core/unicode.h"
#include "win32/com.h"

namespace winlayer {
namespace {

// The item's data: this tag, then the folder's path in UTF-8.
constexpr char kTag[4] = {'W', 'L', 'F', 'S'};
constexpr size_t kHeader = sizeof(USHORT);

}  // namespace

PIDLIST_ABSOLUTE MakeFolderItemList(const std::wstring& folder) {
  std::string path = ToUtf8(folder);
  size_t itemSize = kHeader + sizeof kTag + path.size();
  // The size field has 16 bits, so a longer path can't be stored.
  if (itemSize > 0xFFFF) return nullptr;
  auto* bytes = static_cast<BYTE*>(CoTaskMemAlloc(itemSize + kHeader));
  if (!bytes) return nullptr;
  // The size counts itself but not the terminator: "C:\a" needs 2 + 4 + 4 = 10, in a block of 12
  // bytes.
  auto size = static_cast<USHORT>(itemSize);
  std::memcpy(bytes, &size, kHeader);
  std::memcpy(bytes + kHeader, kTag, sizeof kTag);
  std::memcpy(bytes + kHeader + sizeof kTag, path.data(), path.size());
  std::memset(bytes + itemSize, 0, kHeader);  // the terminating empty item
  return reinterpret_cast<PIDLIST_ABSOLUTE>(bytes);
}

std::optional<std::wstring> FolderOfItemList(PCIDLIST_ABSOLUTE list) {
  if (!list) return std::nullopt;
  auto* bytes = reinterpret_cast<const BYTE*>(list);
  USHORT size;
  std::memcpy(&size, bytes, kHeader);
  // The size is tested first, so the tag of an empty or short item is never read.
  if (size < kHeader + sizeof kTag || std::memcmp(bytes + kHeader, kTag, sizeof kTag) != 0) return std::nullopt;
  const char* path = reinterpret_cast<const char*>(bytes + kHeader + sizeof kTag);
  return FromUtf8(std::string_view(path, size - kHeader - sizeof kTag));
}

}  // namespace winlayer
