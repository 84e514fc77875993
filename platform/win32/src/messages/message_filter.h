// The window and message-range filter of GetMessageW/PeekMessageW.
#pragma once

#include "win32/messages.h"

namespace winlayer {

struct MessageFilter {
  HWND hwnd = nullptr;  // null: any; (HWND)-1: thread messages only; else that window
  UINT first = 0;
  UINT last = 0;  // 0 and 0: every message

  bool Matches(HWND target, UINT message) const {
    if (message == WM_QUIT) return true;  // WM_QUIT passes every filter
    if (hwnd == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) {
      if (target != nullptr) return false;
    } else if (hwnd != nullptr && target != hwnd) {
      return false;
    }
    if (first == 0 && last == 0) return true;
    return message >= first && message <= last;
  }
};

}  // namespace winlayer
