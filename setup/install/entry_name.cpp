#include "install/entry_name.h"

#include <algorithm>
#include <string_view>

bool IsSafeEntryName(LPCWSTR name) {
  const std::wstring_view path(name);
  if (!path.empty() && (path.front() == L'\\' || path.front() == L'/')) return false;
  if (path.find(L':') != std::wstring_view::npos) return false;

  int depth = 0;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find_first_of(L"\\/", start), path.size());
    std::wstring_view component = path.substr(start, end - start);
    // Windows ignores trailing blanks of a path component, so ".. " climbs like "..".
    while (!component.empty() && component.back() == L' ') component.remove_suffix(1);
    if (component == L"..") {
      if (--depth < 0) return false;
    } else if (!component.empty() && component != L".") {
      ++depth;
    }
    start = end + 1;
  }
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
