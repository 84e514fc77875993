#include "core/paths.h"
#include "core/unicode.h"
#include "shelllink/id_list.h"
#include "shelllink/link_flags.h"
#include "shelllink/link_format.h"
#include "shelllink/link_info.h"
#include "shelllink/target_facts.h"

namespace winlayer {
namespace {

// "..\..\Program Files\x.exe" from the folder of `from` to `to`, on the same drive only.
std::wstring RelativePath(const std::wstring& from, const std::wstring& to) {
  auto base = ParseWindowsPath(from);
  auto target = ParseWindowsPath(to);
  if (!base || !target || base->drive != target->drive || base->components.empty()) return {};
  base->components.pop_back();
  size_t common = 0;
  while (common < base->components.size() && common < target->components.size() &&
         EqualNoCase(base->components[common], target->components[common]))
    ++common;
  std::wstring relative = common == base->components.size() ? L".\\" : L"";
  for (size_t i = common; i < base->components.size(); ++i) relative += L"..\\";
  for (size_t i = common; i < target->components.size(); ++i) {
    relative += target->components[i];
    if (i + 1 < target->components.size()) relative += L'\\';
  }
  return relative;
}

void PutFileTime(ByteWriter& out, const FILETIME& time) {
  out.Put<DWORD>(time.dwLowDateTime);
  out.Put<DWORD>(time.dwHighDateTime);
}

void PutString(ByteWriter& out, const std::wstring& text) {
  std::string bytes = ToUtf16Bytes(text);
  out.Put<WORD>(static_cast<WORD>(bytes.size() / 2));
  out.Put(bytes);
}

}  // namespace

Bytes EncodeLink(const LinkData& link, const std::wstring& relativeTo) {
  auto target = link.target.empty() ? std::nullopt : ParseWindowsPath(link.target);
  Bytes idList = target ? IdListForPath(*target) : link.idList;
  auto info = target ? LinkInfoForPath(*target) : std::nullopt;
  std::wstring relative = target ? RelativePath(relativeTo, link.target) : std::wstring();
  TargetFacts facts = target ? FactsOf(link.target) : TargetFacts{};

  DWORD flags = kIsUnicode;
  if (!idList.empty()) flags |= kHasLinkTargetIdList;
  if (info) flags |= kHasLinkInfo;
  if (!link.description.empty()) flags |= kHasName;
  if (!relative.empty()) flags |= kHasRelativePath;
  if (!link.workingDirectory.empty()) flags |= kHasWorkingDir;
  if (!link.arguments.empty()) flags |= kHasArguments;
  if (!link.iconLocation.empty()) flags |= kHasIconLocation;

  ByteWriter out;
  out.Put<DWORD>(kHeaderSize);
  out.Put(Bytes(kShellLinkClsid, kShellLinkClsid + sizeof kShellLinkClsid));
  out.Put<DWORD>(flags);
  out.Put<DWORD>(facts.attributes);
  PutFileTime(out, facts.created);
  PutFileTime(out, facts.accessed);
  PutFileTime(out, facts.written);
  out.Put<DWORD>(static_cast<DWORD>(facts.size));
  out.Put<int32_t>(link.iconIndex);
  out.Put<DWORD>(static_cast<DWORD>(link.showCommand));
  out.Put<WORD>(link.hotkey);
  out.Zeros(2 + 4 + 4);
  if (flags & kHasLinkTargetIdList) {
    out.Put<WORD>(static_cast<WORD>(idList.size()));
    out.Put(idList);
  }
  if (info) out.Put(*info);
  if (flags & kHasName) PutString(out, link.description);
  if (flags & kHasRelativePath) PutString(out, relative);
  if (flags & kHasWorkingDir) PutString(out, link.workingDirectory);
  if (flags & kHasArguments) PutString(out, link.arguments);
  if (flags & kHasIconLocation) PutString(out, link.iconLocation);
  out.Put<DWORD>(0);  // no extra data blocks: the terminal block
  return out.Data();
}

}  // namespace winlayer
