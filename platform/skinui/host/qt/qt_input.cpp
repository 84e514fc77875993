/*
 * Turns Qt key and mouse events into the numbers that window messages carry. A key press yields a
 * virtual-key code, a separate list of characters and an lParam; mouse messages take a word of
 * button and modifier flags. The functions keep no state between calls, so they can be called in
 * any order.
 */
#include "qt_input.h"

#include <utility>

namespace skinui::qt {
namespace {

constexpr std::pair<int, UINT> kKeys[] = {
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},    {Qt::Key_Backtab, 0x09},
    {Qt::Key_Return, 0x0D},    {Qt::Key_Enter, 0x0D},
    {Qt::Key_Shift, 0x10},     {Qt::Key_Control, 0x11}, {Qt::Key_Alt, 0x12},    {Qt::Key_Escape, 0x1B},
    {Qt::Key_Space, 0x20},     {Qt::Key_PageUp, 0x21}, {Qt::Key_PageDown, 0x22}, {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},      {Qt::Key_Left, 0x25},   {Qt::Key_Up, 0x26},     {Qt::Key_Right, 0x27},
    {Qt::Key_Down, 0x28},      {Qt::Key_Insert, 0x2D}, {Qt::Key_Delete, 0x2E},
};

constexpr WPARAM kLeftButton = 0x0001, kRightButton = 0x0002, kShift = 0x0004, kControl = 0x0008,
                 kMiddleButton = 0x0010;

}  // namespace

// Letters and digits pass unchanged because Qt's codes for them equal the virtual-key codes: Key_A
// is 0x41 in both. Function keys are an offset from F1, so F5 gives 0x70 + 4 = 0x74.
UINT VirtualKey(const QKeyEvent& event) {
  int key = event.key();
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return UINT(key);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return UINT(0x70 + (key - Qt::Key_F1));
  for (const auto& [qtKey, vk] : kKeys)
    if (qtKey == key) return vk;
  return 0;
}

std::vector<UINT> TranslatedChars(const QKeyEvent& event) {
  std::vector<UINT> chars;
  bool control = event.modifiers() & Qt::ControlModifier;
  if (control && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
    // Ctrl+C gives 3. Returning here keeps the event's own text from adding a second character.
    chars.push_back(UINT(event.key() - Qt::Key_A + 1));
    return chars;
  }
  for (uint codePoint : event.text().toUcs4()) chars.push_back(codePoint);
  return chars;
}

LPARAM KeyMessageFlags(const QKeyEvent& event) { return event.isAutoRepeat() ? (LPARAM(1) << 30) | 1 : 1; }

WPARAM MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM flags = 0;
  if (buttons & Qt::LeftButton) flags |= kLeftButton;
  if (buttons & Qt::RightButton) flags |= kRightButton;
  if (buttons & Qt::MiddleButton) flags |= kMiddleButton;
  if (modifiers & Qt::ShiftModifier) flags |= kShift;
  if (modifiers & Qt::ControlModifier) flags |= kControl;
  return flags;
}

}  // namespace skinui::qt
