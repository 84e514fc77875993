/*
 * Holds a window's changeable state behind one mutex that each method takes for itself. Getters
 * return copies, so no caller keeps the lock: CallWindow fetches the procedure first and runs it
 * unlocked, which lets the procedure call back into the same window. Visibility exists both as a
 * flag and as a style bit, and the methods that change either keep the two equal.
 */
#include "windows/window_object.h"

#include <cstring>

namespace winlayer {

std::wstring Window::Title() {
  std::lock_guard guard(lock_);
  return title_;
}

void Window::SetTitle(std::wstring title) {
  std::lock_guard guard(lock_);
  title_ = std::move(title);
}

RECT Window::Rect() {
  std::lock_guard guard(lock_);
  return rect_;
}

void Window::SetRect(const RECT& rect) {
  std::lock_guard guard(lock_);
  rect_ = rect;
}

bool Window::Visible() {
  std::lock_guard guard(lock_);
  return visible_;
}

void Window::SetVisible(bool visible) {
  std::lock_guard guard(lock_);
  visible_ = visible;
  if (visible)
    style_ |= WS_VISIBLE;
  else
    style_ &= ~static_cast<LONG_PTR>(WS_VISIBLE);
}

bool Window::TopLevel() {
  std::lock_guard guard(lock_);
  // Message-only windows have no WS_CHILD bit, so the parent has to be checked too.
  return (style_ & WS_CHILD) == 0 && parent_ != HWND_MESSAGE;
}

void Window::Init(DWORD style, DWORD exStyle, HINSTANCE instance, HWND parent, LONG_PTR id, int extraBytes) {
  std::lock_guard guard(lock_);
  style_ = static_cast<LONG_PTR>(style);
  exStyle_ = static_cast<LONG_PTR>(exStyle);
  visible_ = (style & WS_VISIBLE) != 0;
  instance_ = instance;
  parent_ = parent;
  id_ = id;
  // The extra bytes start as zero, and a negative count gives none.
  extra_.assign(extraBytes > 0 ? static_cast<size_t>(extraBytes) : 0, 0);
}

// Test and set happen under one lock, so exactly one caller gets true.
bool Window::BeginDestroy() {
  std::lock_guard guard(lock_);
  if (destroying_) return false;
  destroying_ = true;
  return true;
}

void Window::SetProc(WNDPROC proc) {
  std::lock_guard guard(lock_);
  proc_ = proc;
}

WNDPROC Window::Proc() {
  std::lock_guard guard(lock_);
  return proc_;
}

// The named indexes are negative and pick a field; anything from 0 up is a byte offset into the
// extra bytes.
bool Window::GetLong(int index, LONG_PTR* value) {
  std::lock_guard guard(lock_);
  switch (index) {
    case GWLP_WNDPROC: *value = reinterpret_cast<LONG_PTR>(proc_); return true;
    case GWLP_HINSTANCE: *value = reinterpret_cast<LONG_PTR>(instance_); return true;
    case GWLP_HWNDPARENT: *value = reinterpret_cast<LONG_PTR>(parent_); return true;
    case GWLP_ID: *value = id_; return true;
    case GWL_STYLE: *value = style_; return true;
    case GWL_EXSTYLE: *value = exStyle_; return true;
    case GWLP_USERDATA: *value = userData_; return true;
    default: break;
  }
  // The whole value must fit: with 16 extra bytes and an 8-byte LONG_PTR, offset 8 is accepted and
  // 9 is not.
  if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > extra_.size()) return false;
  // Copied bytewise because an offset need not be aligned.
  std::memcpy(value, extra_.data() + index, sizeof(LONG_PTR));
  return true;
}

bool Window::SetLong(int index, LONG_PTR value, LONG_PTR* previous) {
  // GetLong checks the index and fetches the old value. It has to run before the lock is taken,
  // because it locks the same non-recursive mutex.
  if (!GetLong(index, previous)) return false;
  std::lock_guard guard(lock_);
  switch (index) {
    case GWLP_WNDPROC: proc_ = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_HINSTANCE: instance_ = reinterpret_cast<HINSTANCE>(value); break;
    case GWLP_HWNDPARENT: parent_ = reinterpret_cast<HWND>(value); break;
    case GWLP_ID: id_ = value; break;
    case GWL_STYLE:
      style_ = value;
      visible_ = (value & WS_VISIBLE) != 0;
      break;
    case GWL_EXSTYLE: exStyle_ = value; break;
    case GWLP_USERDATA: userData_ = value; break;
    // GetLong has already checked that this offset lies within the extra bytes.
    default: std::memcpy(extra_.data() + index, &value, sizeof(LONG_PTR)); break;
  }
  return true;
}

}  // namespace winlayer
