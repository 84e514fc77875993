/*
 * Builds and parses the item of one file or folder. An item is a 14-byte header, the ANSI short
 * name padded to an even length, and an extension block with the UTF-16 long name. The item's last
 * word holds the offset of that block; the reader follows it and falls back to the primary name
 * when the block does not fit or match. Size words are written as 0 and patched once the length is
 * known.
 */
#include "shelllink/file_entry_item.h"

#include "core/unicode.h"
#include "shelllink/code_page.h"

namespace winlayer {
namespace {

constexpr BYTE kFolderItem = 0x31;
constexpr BYTE kFileItem = 0x32;
constexpr BYTE kUnicodeName = 0x04;
constexpr DWORD kExtensionSignature = 0xBEEF0004;
constexpr WORD kExtensionVersion = 9;
constexpr WORD kLongNameOffset = 0x2E;  // where version 9 puts the long name in the block

// The fields before the name add up to kLongNameOffset, 0x2E or 46 bytes. Adding or resizing one
// moves the name and makes that constant wrong.
Bytes ExtensionBlock(const std::wstring& longName, const TargetFacts& facts, WORD blockOffset) {
  ByteWriter block;
  block.Put<WORD>(0);  // size, patched below
  block.Put<WORD>(kExtensionVersion);
  block.Put<DWORD>(kExtensionSignature);
  block.Put<DWORD>(FatDateTime(facts.created));
  block.Put<DWORD>(FatDateTime(facts.accessed));
  block.Put<WORD>(kLongNameOffset);
  block.Put<WORD>(0);
  // The mask keeps the low 48 bits for the entry number and leaves the upper 16, the sequence, at
  // 0.
  block.Put<uint64_t>(facts.fileId & 0xFFFFFFFFFFFFull);  // file reference: entry number, sequence 0
  block.Put<uint64_t>(0);
  block.Put<WORD>(0);   // no localised name
  block.Put<DWORD>(0);
  block.Put<DWORD>(0);
  block.Put(ToUtf16Bytes(longName));
  block.Put<WORD>(0);
  // Must stay the last word, because FileEntryName looks for the block's offset in the final two
  // bytes of the item.
  block.Put<WORD>(blockOffset);
  block.PatchAt<WORD>(0, static_cast<WORD>(block.Size()));
  return block.Data();
}

}  // namespace

Bytes FileEntryItem(const std::wstring& longName, const std::wstring& shortName, const TargetFacts& facts,
                    bool folder) {
  ByteWriter item;
  item.Put<WORD>(0);  // size, patched below
  item.Put<BYTE>(folder ? kFolderItem : kFileItem);
  item.Put<BYTE>(0);
  // The field has 32 bits, so only the low half of a larger file size is stored.
  item.Put<DWORD>(folder ? 0 : static_cast<DWORD>(facts.size));
  item.Put<DWORD>(FatDateTime(facts.written));
  item.Put<WORD>(static_cast<WORD>(facts.attributes));
  item.Put(ToAnsi(shortName));
  item.Put<BYTE>(0);
  // Starts the extension block on an even offset: "AB.TXT" with its null ends at 14 + 7 = 21, so
  // one byte of padding makes it 22.
  if (item.Size() % 2) item.Put<BYTE>(0);
  item.Put(ExtensionBlock(longName, facts, static_cast<WORD>(item.Size())));
  item.PatchAt<WORD>(0, static_cast<WORD>(item.Size()));
  return item.Data();
}

std::optional<std::wstring> FileEntryName(const BYTE* item, size_t size) {
  constexpr size_t kPrimaryName = 14;
  // The mask ignores the low bits, so 0x31, 0x32 and the Unicode form 0x36 all pass. The minimum
  // of 16 bytes also makes the reads of the last word below valid.
  if (size < kPrimaryName + 2 || (item[2] & 0x70) != 0x30) return std::nullopt;
  bool unicode = item[2] & kUnicodeName;
  std::wstring primary = unicode ? FromUtf16(Utf16StringAt(item, size, kPrimaryName))
                                 : FromAnsi(AnsiStringAt(item, size, kPrimaryName));
  // The last word of the item locates the first extension block.
  WORD block = static_cast<WORD>(item[size - 2] | item[size - 1] << 8);
  if (block < kPrimaryName || size_t(block) + 20 > size) return primary;
  ByteReader reader(item + block, size - block);
  reader.Get<WORD>();
  WORD version = reader.Get<WORD>();
  DWORD signature = reader.Get<DWORD>();
  if (signature != kExtensionSignature || version < 3) return primary;
  // Skips the created and accessed times, four bytes each.
  reader.Take(8);
  WORD nameOffset = reader.Get<WORD>();
  if (!reader.ok() || size_t(block) + nameOffset >= size) return primary;
  // The size is cut by 2 so that the trailing offset word is not read as part of an unterminated
  // name.
  std::u16string name = Utf16StringAt(item, size - 2, block + nameOffset);
  return name.empty() ? primary : FromUtf16(name);
}

}  // namespace winlayer
