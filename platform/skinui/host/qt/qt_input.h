// Qt input in the terms of window messages: virtual-key codes (Qt's Backtab is Tab, with
// Shift held), the characters keyboard translation would make, and the key flags of key
// and mouse messages.
#pragma once

#include <QKeyEvent>
#include <QMouseEvent>

#include <vector>

#include "win32/api.h"

namespace skinui::qt {

// 0 for a key without a virtual-key code here.
UINT VirtualKey(const QKeyEvent& event);
// The WM_CHAR characters of a key press (Ctrl+letter gives its control character).
std::vector<UINT> TranslatedChars(const QKeyEvent& event);
WPARAM MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
// The lParam of WM_KEYDOWN: a repeat count of 1, and bit 30 for an auto-repeat.
LPARAM KeyMessageFlags(const QKeyEvent& event);

}  // namespace skinui::qt
