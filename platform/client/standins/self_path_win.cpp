/*
 * Asks Windows for the executable's path with a buffer that doubles until the path fits; a failed
 * call gives an empty path.
 */
#include <windows.h>

#include <string>

#include "self_path.h"

std::filesystem::path SelfFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (length == 0) return {};
    // A cut-off path returns the full buffer size: 260 of 260 means try again with 520.
    if (length < path.size()) {
      path.resize(length);
      return std::filesystem::path(path).parent_path();
    }
    path.resize(path.size() * 2);
  }
}
