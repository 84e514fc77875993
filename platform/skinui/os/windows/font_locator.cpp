// Font files from the Windows fonts folder: the faces skins name, by their file names.
#include "text/font_locator.h"

#include <windows.h>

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

}  // namespace

std::optional<FontLocation> LocateFontFace(const std::wstring& face) {
  for (const auto& [name, file] : kFaceFiles) {
    std::filesystem::path path = FontsFolder() / file;
    std::error_code ec;
    if (face == name && std::filesystem::exists(path, ec)) return FontLocation{path, 0};
  }
  return std::nullopt;
}

std::optional<FontLocation> LocateFallbackFont() {
  if (auto yahei = LocateFontFace(L"微软雅黑")) return yahei;
  return LocateFontFace(L"宋体");
}

}  // namespace skinui
