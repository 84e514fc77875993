// Font files from the Windows fonts folder: the faces skins name, by their file names. When
// neither Chinese face's file is there, GDI names the font: the one it picks for a Chinese
// sans-serif face, handed over as bytes (Wine, for one, maps faces onto the host's fonts).
#include "text/font_locator.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <type_traits>
#include <utility>

namespace skinui {
namespace {

std::filesystem::path FontsFolder() {
  wchar_t windows[MAX_PATH] = {};
  UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
  return std::filesystem::path(std::wstring(windows, length)) / L"Fonts";
}

const std::pair<const wchar_t*, const wchar_t*> kFaceFiles[] = {
    {L"微软雅黑", L"msyh.ttc"},
    {L"Microsoft YaHei", L"msyh.ttc"},
    {L"宋体", L"simsun.ttc"},
    {L"SimSun", L"simsun.ttc"},
};

// A table name as GetFontData takes it: the four characters in file order, little-endian.
constexpr DWORD TableTag(const char (&name)[5]) {
  return DWORD(uint8_t(name[0])) | DWORD(uint8_t(name[1])) << 8 | DWORD(uint8_t(name[2])) << 16 |
         DWORD(uint8_t(name[3])) << 24;
}

std::vector<unsigned char> FontData(HDC dc, DWORD table) {
  DWORD size = GetFontData(dc, table, 0, nullptr, 0);
  if (size == GDI_ERROR || size == 0) return {};
  std::vector<unsigned char> bytes(size);
  if (GetFontData(dc, table, 0, bytes.data(), size) != size) return {};
  return bytes;
}

uint32_t BigEndian(const std::vector<unsigned char>& bytes, size_t at, int width) {
  uint32_t value = 0;
  for (int i = 0; i < width; ++i) value = value << 8 | (at + i < bytes.size() ? bytes[at + i] : 0);
  return value;
}

// Which face of a collection holds exactly this name table; 0 when none does.
int FaceWithNameTable(const std::vector<unsigned char>& collection, const std::vector<unsigned char>& name) {
  const uint32_t faces = BigEndian(collection, 8, 4);
  for (uint32_t face = 0; face < faces && 12 + 4 * size_t(face) < collection.size(); ++face) {
    const size_t directory = BigEndian(collection, 12 + 4 * size_t(face), 4);
    const uint32_t tables = BigEndian(collection, directory + 4, 2);
    for (uint32_t t = 0; t < tables; ++t) {
      const size_t record = directory + 12 + 16 * size_t(t);
      if (BigEndian(collection, record, 4) != 0x6E616D65) continue;  // "name"
      const size_t offset = BigEndian(collection, record + 8, 4), length = BigEndian(collection, record + 12, 4);
      if (length == name.size() && offset <= collection.size() && length <= collection.size() - offset &&
          std::equal(name.begin(), name.end(), collection.begin() + std::ptrdiff_t(offset)))
        return int(face);
    }
  }
  return 0;
}

struct DcDeleter {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
struct FontDeleter {
  void operator()(HFONT font) const { DeleteObject(font); }
};

// The font GDI selects for the face in the character set, as its file's bytes.
std::optional<FontLocation> SelectedFont(const wchar_t* face, BYTE charset) {
  std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter> dc(CreateCompatibleDC(nullptr));
  LOGFONTW wanted{};
  wanted.lfHeight = -12;
  wanted.lfCharSet = charset;
  wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
  std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter> font(CreateFontIndirectW(&wanted));
  if (!dc || !font) return std::nullopt;
  HGDIOBJ previous = SelectObject(dc.get(), font.get());
  FontLocation found;
  std::vector<unsigned char> bytes = FontData(dc.get(), TableTag("ttcf"));
  if (!bytes.empty()) found.index = FaceWithNameTable(bytes, FontData(dc.get(), TableTag("name")));
  else bytes = FontData(dc.get(), 0);
  SelectObject(dc.get(), previous);
  if (bytes.empty()) return std::nullopt;
  found.bytes = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
  return found;
}

}  // namespace

std::optional<FontLocation> LocateFontFace(const std::wstring& face) {
  for (const auto& [name, file] : kFaceFiles) {
    std::filesystem::path path = FontsFolder() / file;
    std::error_code ec;
    if (face == name && std::filesystem::exists(path, ec)) return FontLocation{path, 0, nullptr};
  }
  return std::nullopt;
}

std::optional<FontLocation> LocateFallbackFont() {
  if (auto yahei = LocateFontFace(L"微软雅黑")) return yahei;
  if (auto simsun = LocateFontFace(L"宋体")) return simsun;
  return SelectedFont(L"微软雅黑", GB2312_CHARSET);
}

}  // namespace skinui
