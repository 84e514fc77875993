#include <cstring>

#include "core/unicode.h"
#include "shelllink/code_page.h"
#include "shelllink/id_list.h"
#include "shelllink/link_flags.h"
#include "shelllink/link_format.h"
#include "shelllink/link_info.h"

namespace winlayer {
namespace {

// One StringData entry: a character count, then UTF-16 (or ANSI in old non-Unicode links).
std::optional<std::wstring> ReadString(ByteReader& in, bool unicode) {
  WORD count = in.Get<WORD>();
  const BYTE* text = in.Take(unicode ? 2 * size_t(count) : count);
  if (!text) return std::nullopt;
  if (!unicode) return FromAnsi(std::string_view(reinterpret_cast<const char*>(text), count));
  return FromUtf16Bytes(std::string_view(reinterpret_cast<const char*>(text), 2 * size_t(count)));
}

// The Unicode target of an EnvironmentVariableDataBlock (links to "%ProgramFiles%\..."),
// found among the extra data blocks.
std::optional<std::wstring> EnvironmentTarget(ByteReader& in) {
  constexpr size_t kAnsiTarget = 260, kUnicodeTarget = 520;
  for (;;) {
    DWORD size = in.Get<DWORD>();
    if (!in.ok() || size < 8) return std::nullopt;
    const BYTE* block = in.Take(size - 4);
    if (!block) return std::nullopt;
    DWORD signature;
    std::memcpy(&signature, block, 4);
    if (signature == kEnvironmentVariableBlock && size >= 8 + kAnsiTarget + kUnicodeTarget)
      return FromUtf16(Utf16StringAt(block + 4 + kAnsiTarget, kUnicodeTarget, 0));
  }
}

}  // namespace

std::optional<LinkData> DecodeLink(const Bytes& file) {
  ByteReader in(file);
  if (in.Get<DWORD>() != kHeaderSize) return std::nullopt;
  const BYTE* clsid = in.Take(16);
  if (!clsid || std::memcmp(clsid, kShellLinkClsid, 16) != 0) return std::nullopt;
  DWORD flags = in.Get<DWORD>();
  in.Take(4 + 3 * 8 + 4);  // attributes, times and size of the target
  LinkData link;
  link.iconIndex = in.Get<int32_t>();
  link.showCommand = static_cast<int>(in.Get<DWORD>());
  link.hotkey = in.Get<WORD>();
  in.Take(10);
  if (!in.ok()) return std::nullopt;

  std::optional<std::wstring> fromIdList, fromLinkInfo;
  if (flags & kHasLinkTargetIdList) {
    WORD size = in.Get<WORD>();
    const BYTE* list = in.Take(size);
    if (!list) return std::nullopt;
    fromIdList = PathOfIdList(list, size);
    if (!fromIdList) link.idList.assign(list, list + size);
  }
  if (flags & kHasLinkInfo) {
    DWORD size = in.Get<DWORD>();
    const BYTE* info = in.Take(size >= 4 ? size - 4 : file.size());
    if (!info) return std::nullopt;
    fromLinkInfo = PathOfLinkInfo(info - 4, size);
  }
  bool unicode = flags & kIsUnicode;
  std::wstring* fields[] = {&link.description, &link.relativePath, &link.workingDirectory, &link.arguments,
                            &link.iconLocation};
  DWORD fieldFlags[] = {kHasName, kHasRelativePath, kHasWorkingDir, kHasArguments, kHasIconLocation};
  for (size_t i = 0; i < 5; ++i) {
    if (!(flags & fieldFlags[i])) continue;
    auto text = ReadString(in, unicode);
    if (!text) return std::nullopt;
    *fields[i] = *text;
  }
  std::optional<std::wstring> fromEnvironment;
  if (flags & kHasExpString) fromEnvironment = EnvironmentTarget(in);
  // The local path is the most direct record of the target; the item list comes next.
  if (fromLinkInfo) link.target = *fromLinkInfo;
  else if (fromIdList) link.target = *fromIdList;
  else if (fromEnvironment) link.target = *fromEnvironment;
  return link;
}

}  // namespace winlayer
