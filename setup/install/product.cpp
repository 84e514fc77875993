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
