#include "shelllink/link_info.h"

#include "core/machine.h"
#include "core/unicode.h"
#include "shelllink/code_page.h"

namespace winlayer {
namespace {

constexpr DWORD kHeaderSize = 0x1C;
constexpr DWORD kHeaderSizeWithUnicode = 0x24;
constexpr DWORD kVolumeIdAndLocalBasePath = 0x1;
constexpr DWORD kVolumeLabelOffset = 0x10;

// A stable serial number for a drive of this machine.
DWORD VolumeSerial(const Drive& drive) {
  DWORD hash = 2166136261u;
  std::string key = drive.host.string() + static_cast<char>(drive.letter);
  for (unsigned char c : key) hash = (hash ^ c) * 16777619u;
  return hash;
}

Bytes VolumeId(const Drive& drive) {
  ByteWriter volume;
  volume.Put<DWORD>(kVolumeLabelOffset + 1);
  volume.Put<DWORD>(drive.type);
  volume.Put<DWORD>(VolumeSerial(drive));
  volume.Put<DWORD>(kVolumeLabelOffset);
  volume.Put<BYTE>(0);  // no volume label
  return volume.Data();
}

}  // namespace

std::optional<Bytes> LinkInfoForPath(const WinPath& path) {
  const Drive* drive = CurrentMachine().FindDrive(path.drive);
  if (!drive) return std::nullopt;
  std::wstring local = FormatWindowsPath(path);
  bool exact = true;
  std::string ansi = ToAnsi(local, &exact);
  DWORD headerSize = exact ? kHeaderSize : kHeaderSizeWithUnicode;
  Bytes volume = VolumeId(*drive);

  DWORD volumeOffset = headerSize;
  DWORD baseOffset = volumeOffset + static_cast<DWORD>(volume.size());
  DWORD suffixOffset = baseOffset + static_cast<DWORD>(ansi.size() + 1);
  DWORD unicodeBaseOffset = suffixOffset + 1;
  DWORD unicodeSuffixOffset = unicodeBaseOffset + static_cast<DWORD>(2 * (ToUtf16(local).size() + 1));

  ByteWriter info;
  info.Put<DWORD>(0);  // size, patched below
  info.Put<DWORD>(headerSize);
  info.Put<DWORD>(kVolumeIdAndLocalBasePath);
  info.Put<DWORD>(volumeOffset);
  info.Put<DWORD>(baseOffset);
  info.Put<DWORD>(0);  // no network part
  info.Put<DWORD>(suffixOffset);
  if (!exact) {
    info.Put<DWORD>(unicodeBaseOffset);
    info.Put<DWORD>(unicodeSuffixOffset);
  }
  info.Put(volume);
  info.Put(ansi);
  info.Put<BYTE>(0);
  info.Put<BYTE>(0);  // empty common path suffix
  if (!exact) {
    info.Put(ToUtf16Bytes(local));
    info.Put<WORD>(0);
    info.Put<WORD>(0);
  }
  info.PatchAt<DWORD>(0, static_cast<DWORD>(info.Size()));
  return info.Data();
}

std::optional<std::wstring> PathOfLinkInfo(const BYTE* info, size_t size) {
  ByteReader reader(info, size);
  reader.Get<DWORD>();
  DWORD headerSize = reader.Get<DWORD>();
  DWORD flags = reader.Get<DWORD>();
  reader.Get<DWORD>();
  DWORD baseOffset = reader.Get<DWORD>();
  reader.Get<DWORD>();
  DWORD suffixOffset = reader.Get<DWORD>();
  if (!reader.ok() || !(flags & kVolumeIdAndLocalBasePath) || baseOffset >= size) return std::nullopt;
  if (headerSize >= kHeaderSizeWithUnicode) {
    DWORD unicodeBase = reader.Get<DWORD>();
    DWORD unicodeSuffix = reader.Get<DWORD>();
    if (reader.ok() && unicodeBase && unicodeBase < size) {
      std::wstring path = FromUtf16(Utf16StringAt(info, size, unicodeBase));
      if (unicodeSuffix && unicodeSuffix < size) path += FromUtf16(Utf16StringAt(info, size, unicodeSuffix));
      return path;
    }
  }
  std::string path = AnsiStringAt(info, size, baseOffset);
  if (suffixOffset && suffixOffset < size) path += AnsiStringAt(info, size, suffixOffset);
  return FromAnsi(path);
}

}  // namespace winlayer
