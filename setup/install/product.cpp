/*
 * Chooses the product's display name by the user's UI language and tests by a character scan
 * whether a folder name has the form of a version number.
 */
#include "install/product.h"

bool IsChineseUiLanguage() {
  switch (GetUserDefaultUILanguage()) {
    case 1028:
    case 2052:
    case 3076:
    case 4100:
      return true;
    default:
      return false;
  }
}

LPCWSTR ProductDisplayName() {
  return IsChineseUiLanguage() ? kProductNameCn : kProductName;
}

// Four dot-separated numbers, as "2.25.0.337".
bool IsVersionFolderName(const std::wstring& name) {
  int dots = 0;
  bool digitBefore = false;
  for (wchar_t c : name) {
    if (c == L'.') {
      // A dot needs a digit before it, so "2..0.1" fails at its second dot.
      if (!digitBefore) return false;
      ++dots;
      digitBefore = false;
    } else if (c >= L'0' && c <= L'9') {
      digitBefore = true;
    } else {
      return false;
    }
  }
  return dots == 3 && digitBefore;
}
