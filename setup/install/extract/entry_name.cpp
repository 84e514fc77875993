#include "install/extract/entry_name.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <string_view>

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsRefusedCharacter(wchar_t c) {
  return c < 32 || std::wstring_view(L"<>:\"|?*").find(c) != std::wstring_view::npos;
}

// Windows opens a device for these names whatever extension follows, also with blanks
// before the extension ("nul .txt").
bool IsDeviceName(std::wstring_view component) {
  std::wstring_view base = component.substr(0, std::min(component.find(L'.'), component.size()));
  while (!base.empty() && base.back() == L' ') base.remove_suffix(1);
  std::wstring upper(base);
  for (wchar_t& c : upper) c = std::towupper(c);
  if (upper == L"CON" || upper == L"PRN" || upper == L"AUX" || upper == L"NUL" || upper == L"CONIN$" ||
      upper == L"CONOUT$")
    return true;
  if (upper.size() != 4 || (upper.compare(0, 3, L"COM") != 0 && upper.compare(0, 3, L"LPT") != 0)) return false;
  const wchar_t digit = upper[3];
  // Superscript one, two and three count as digits here too.
  return (digit >= L'1' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' || digit == L'\u00B3';
}

bool IsSafeComponent(std::wstring_view component) {
  if (component.empty() || component.compare(0, 2, L"..") == 0) return false;
  if (component.back() == L'.' || component.back() == L' ') return false;
  if (std::any_of(component.begin(), component.end(), IsRefusedCharacter)) return false;
  return !IsDeviceName(component);
}

}  // namespace

bool IsSafeEntryName(LPCWSTR name) {
  const std::wstring_view path(name);
  size_t start = 0;
  for (;;) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (!IsSafeComponent(path.substr(start, end - start))) return false;
    if (end == path.size()) return true;
    start = end + 1;
  }
}

bool EntryOutputPath(LPCWSTR destFolder, LPCWSTR name, std::wstring* path) {
  if (!IsSafeEntryName(name)) return false;
  WCHAR destination[MAX_PATH] = {};
  const DWORD length = GetFullPathNameW(destFolder, MAX_PATH, destination, nullptr);
  if (length == 0 || length >= MAX_PATH) return false;
  std::wstring joined(destination);
  if (!IsSeparator(joined.back())) joined += L'\\';
  joined += name;
  std::replace(joined.begin() + static_cast<std::ptrdiff_t>(length), joined.end(), L'/', L'\\');
  if (joined.size() >= MAX_PATH) return false;

  WCHAR full[MAX_PATH] = {};
  const DWORD fullLength = GetFullPathNameW(joined.c_str(), MAX_PATH, full, nullptr);
  if (fullLength != joined.size() || joined != full) return false;
  *path = std::move(joined);
  return true;
}

std::wstring EntryPathFromUtf16(const char16_t* name) {
  std::wstring wide;
  for (; *name != u'\0'; ++name) {
    char32_t unit = *name;
    if constexpr (sizeof(wchar_t) == 4) {
      if (unit >= 0xD800 && unit < 0xDC00 && name[1] >= 0xDC00 && name[1] < 0xE000) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (name[1] - 0xDC00);
        ++name;
      }
    }
    wide += unit == U'/' ? L'\\' : static_cast<wchar_t>(unit);
  }
  return wide;
}
