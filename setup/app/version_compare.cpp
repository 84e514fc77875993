#include "app/version_compare.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>

namespace {

// The position of "." at or after start; -1 when there is none or start lies outside the
// text.
int FindDot(const std::wstring& text, int start) {
  if (start < 0 || start > static_cast<int>(text.size())) return -1;
  const size_t at = text.find(L'.', static_cast<size_t>(start));
  return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

// A negative start or count counts as 0, a count past the end ends at the end.
std::wstring Mid(const std::wstring& text, int start, int count) {
  start = std::max(start, 0);
  count = std::max(count, 0);
  if (start >= static_cast<int>(text.size())) return std::wstring();
  return text.substr(static_cast<size_t>(start), static_cast<size_t>(count));
}

// wcstol with Windows' 32-bit long: out-of-range values stop at its limits.
DWORD ToNumber(const std::wstring& piece) {
  const long long value = std::wcstol(piece.c_str(), nullptr, 10);
  return static_cast<DWORD>(static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX)));
}

}  // namespace

std::array<DWORD, 4> ParseVersion(const std::wstring& text) {
  const int length = static_cast<int>(text.size());
  const int p1 = FindDot(text, 0);
  const int p2 = FindDot(text, p1 + 1);
  const int p3 = FindDot(text, p2 + 1);
  return {ToNumber(Mid(text, 0, p1)), ToNumber(Mid(text, p1 + 1, p2 - p1)), ToNumber(Mid(text, p2 + 1, p3 - p2)),
          ToNumber(Mid(text, p3 + 1, length - p3))};
}

bool IsInstalledVersionHigher(const std::wstring& installed, const std::wstring& current) {
  return ParseVersion(installed) > ParseVersion(current);
}

bool IsOSVersionTooLow() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  if (!GetVersionExW(&info)) return false;
  return info.dwMajorVersion * 10 + info.dwMinorVersion < 61;
}
