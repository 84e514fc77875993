#include "shelllink/short_name.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/unicode.h"

namespace winlayer {
namespace {

bool ShortNameChar(wchar_t c) {
  return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') ||
         std::wstring_view(L"!#$%&'()-@^_`{}~").find(c) != std::wstring_view::npos;
}

bool IsShortName(const std::wstring& name) {
  size_t dot = name.find(L'.');
  std::wstring base = name.substr(0, dot);
  std::wstring extension = dot == std::wstring::npos ? L"" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  if (dot != std::wstring::npos && extension.empty()) return false;
  return std::all_of(base.begin(), base.end(), ShortNameChar) &&
         std::all_of(extension.begin(), extension.end(), ShortNameChar);
}

// Upper case, spaces and dots dropped, characters an 8.3 name cannot hold made '_'.
std::wstring Clean(std::wstring_view part) {
  std::wstring out;
  for (wchar_t c : part) {
    if (c == L' ' || c == L'.') continue;
    if (c > 0x7F) continue;
    out += ShortNameChar(c) ? UpperChar(c) : L'_';
  }
  return out;
}

struct Basis {
  std::wstring base;       // at most 6 characters
  std::wstring extension;  // at most 3
  bool operator==(const Basis&) const = default;
};

Basis BasisOf(const std::wstring& name) {
  size_t dot = name.rfind(L'.');
  std::wstring base = Clean(name.substr(0, dot == 0 ? std::wstring::npos : dot));
  std::wstring extension = dot == std::wstring::npos || dot == 0 ? L"" : Clean(name.substr(dot + 1));
  return {base.substr(0, 6), extension.substr(0, 3)};
}

std::wstring Hex4(const std::wstring& name) {
  unsigned hash = 0;
  for (wchar_t c : name) hash = hash * 31 + static_cast<unsigned>(UpperChar(c));
  wchar_t text[8];
  std::swprintf(text, 8, L"%04X", (hash ^ (hash >> 16)) & 0xFFFF);
  return text;
}

}  // namespace

std::wstring ShortName(const std::filesystem::path& folder, const std::wstring& name) {
  if (IsShortName(name)) return name;
  Basis basis = BasisOf(name);
  // Names sharing the basis are numbered in name order: ~1, ~2 ...
  std::vector<std::wstring> rivals{name};
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::wstring sibling = FromUtf8(it->path().filename().string());
    if (!EqualNoCase(sibling, name) && !IsShortName(sibling) && BasisOf(sibling) == basis) rivals.push_back(sibling);
  }
  auto upper = [](std::wstring text) {
    for (auto& c : text) c = UpperChar(c);
    return text;
  };
  std::sort(rivals.begin(), rivals.end(), [&](const auto& a, const auto& b) { return upper(a) < upper(b); });
  size_t number = std::find(rivals.begin(), rivals.end(), name) - rivals.begin() + 1;
  std::wstring stem = basis.base;
  if (stem.empty() || number > 4) {
    stem = stem.substr(0, 2) + Hex4(name);
    number = 1;
  }
  std::wstring result = stem + L"~" + std::to_wstring(number);
  if (!basis.extension.empty()) result += L"." + basis.extension;
  return result;
}

}  // namespace winlayer
