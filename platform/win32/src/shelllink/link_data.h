// What a shell link holds, independent of its file format.
#pragma once

#include <string>

#include "shelllink/byte_stream.h"

namespace winlayer {

inline constexpr int kShowNormal = 1;         // SW_SHOWNORMAL
inline constexpr int kShowMaximized = 3;      // SW_SHOWMAXIMIZED
inline constexpr int kShowMinNoActive = 7;    // SW_SHOWMINNOACTIVE

struct LinkData {
  std::wstring target;  // a Windows path; empty when the link names none
  Bytes idList;         // an item list set without a path (SetIDList of a non-file item)
  std::wstring arguments;
  std::wstring workingDirectory;
  std::wstring description;
  std::wstring relativePath;  // as loaded: relative to the link's folder
  std::wstring iconLocation;
  int iconIndex = 0;
  WORD hotkey = 0;
  int showCommand = kShowNormal;
};

}  // namespace winlayer
