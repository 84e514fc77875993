/*
 * Carries messages between a Win32 window and its CWindowWnd, and does the paint manager's
 * drawing, clipboard, capture and accessibility work on that window. WindowProc ties the object to
 * the window at WM_NCCREATE and passes messages to Route, which calls the owner, or DefWindowProcW
 * once the owner is detached. Present works only inside the WM_PAINT bracket that Route sets up.
 * The object lives until WM_NCDESTROY, where Route deletes it.
 */
#include "win32_host_window.h"

#include <vector>

#include "system_oleacc.h"
#include "window_accessible.h"

namespace skinui::win32 {

HWND Win32HostWindow::Create(std::unique_ptr<Win32HostWindow> window, HWND parent, LPCWSTR title, DWORD style,
                             DWORD exStyle, int x, int y, int cx, int cy, HMENU menu) {
  if (!window->EnsureClass()) return nullptr;
  Win32HostWindow* self = window.get();
  // Points at the local unique_ptr so that WindowProc can release it in the middle of
  // CreateWindowExW. If creation fails after that, WM_NCDESTROY has already deleted the object,
  // and the emptied pointer prevents a second delete.
  self->pending_ = &window;
  HWND hwnd = ::CreateWindowExW(exStyle, self->owner_->GetWindowClassName(), title, style, x, y, cx, cy, parent, menu,
                                ::GetModuleHandleW(nullptr), self);
  // Still held: WM_NCCREATE never came, so no window owns the object.
  if (window) window->pending_ = nullptr;
  return hwnd;
}

// A class already registered under the owner's name is reused as it stands, so GetClassStyle
// counts only when the name is first registered.
bool Win32HostWindow::EnsureClass() {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof(cls);
  if (!::GetClassInfoExW(instance, owner_->GetWindowClassName(), &cls)) {
    cls = WNDCLASSEXW{};
    cls.cbSize = sizeof(cls);
    cls.style = owner_->GetClassStyle();
    cls.lpfnWndProc = WindowProc;
    cls.hInstance = instance;
    cls.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    cls.lpszClassName = owner_->GetWindowClassName();
    if (!::RegisterClassExW(&cls)) return false;
  }
  return true;
}

void Win32HostWindow::Detach() {
  HWND hwnd = hwnd_;
  // Cleared before the window is destroyed, so the messages of destruction go to DefWindowProcW
  // instead of the CWindowWnd. DestroyWindow ends in the deletion of this object, so no member may
  // be used after it.
  owner_ = nullptr;
  if (hwnd) ::DestroyWindow(hwnd);
}

// Messages that arrive before WM_NCCREATE, such as the first WM_GETMINMAXINFO, find no stored
// object and get the default handling.
LRESULT CALLBACK Win32HostWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<Win32HostWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_NCCREATE) {
    self = static_cast<Win32HostWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    if (self->pending_) self->pending_->release();  // the window owns the object from here
    self->pending_ = nullptr;
    self->hwnd_ = hwnd;
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    HostLink::Register(hwnd, self);
    if (self->owner_) WindowAccess::Bind(*self->owner_, hwnd, self);
  }
  return self ? self->Route(hwnd, message, wParam, lParam) : ::DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT Win32HostWindow::Route(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWindowWnd* owner = owner_;
  // The limits are written before the owner sees the message, so its handler can still change
  // them.
  if (message == WM_GETMINMAXINFO && (minimum_.cx || minimum_.cy)) {
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    info->ptMinTrackSize = POINT{minimum_.cx, minimum_.cy};
  }
  if (message == WM_MOUSEMOVE) TrackLeave();
  if (message == WM_MOUSELEAVE) trackingLeave_ = false;
  PAINTSTRUCT paint{};
  // BeginPaint and EndPaint enclose the owner's handler, which therefore must not call them
  // itself; paint_ lends Present the device context meanwhile.
  if (message == WM_PAINT) {
    ::BeginPaint(hwnd, &paint);
    paint_ = &paint;
  }
  LRESULT result = owner ? owner->HandleMessage(message, wParam, lParam) : ::DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_PAINT) {
    ::EndPaint(hwnd, &paint);
    paint_ = nullptr;
  }
  // The last message a window gets. The links to the window are cut first, then OnFinalMessage
  // runs on an unbound owner, and the delete comes last; the returned result is a local, so
  // nothing of the object is read afterwards.
  if (message == WM_NCDESTROY) {
    HostLink::Unregister(hwnd);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    if (owner) {
      WindowAccess::Unbind(*owner);
      owner->OnFinalMessage(hwnd);
    }
    delete this;
  }
  return result;
}

// Windows sends WM_MOUSELEAVE only when asked, once per request: asked again on the first move
// after each leave, so a lit control goes dark when the pointer leaves the window or moves onto
// the caption (non-client area).
void Win32HostWindow::TrackLeave() {
  if (trackingLeave_) return;
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof(track);
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = hwnd_;
  // A failed request leaves the flag false, so the next mouse move asks again.
  trackingLeave_ = ::TrackMouseEvent(&track) != FALSE;
}

void Win32HostWindow::Invalidate(const RECT& rect) { ::InvalidateRect(hwnd_, &rect, FALSE); }

void Win32HostWindow::Present(const Canvas& canvas) {
  if (!paint_) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = canvas.Width();
  // A negative height marks the rows as running from top to bottom.
  info.bmiHeader.biHeight = -canvas.Height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  if (::GetWindowLongW(hwnd_, GWL_EXSTYLE) & WS_EX_LAYERED) {
    // Premultiplied pixels go to the screen with their alpha through a layered window.
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
      // At 4 bytes a pixel the rows need no padding, so one copy does: a 200 by 100 canvas takes
      // 80,000 bytes.
      memcpy(bits, canvas.Pixels(), size_t(canvas.Width()) * size_t(canvas.Height()) * 4);
      HGDIOBJ old = ::SelectObject(memory, bitmap);
      SIZE size{canvas.Width(), canvas.Height()};
      POINT origin{0, 0};
      // The constant alpha of 255 leaves the blending to each pixel's own alpha.
      BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
      ::UpdateLayeredWindow(hwnd_, screen, nullptr, &size, memory, &origin, 0, &blend, ULW_ALPHA);
      ::SelectObject(memory, old);
    }
    if (bitmap) ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return;
  }
  ::SetDIBitsToDevice(paint_->hdc, 0, 0, canvas.Width(), canvas.Height(), 0, 0, 0, canvas.Height(), canvas.Pixels(),
                      &info, DIB_RGB_COLORS);
}

void Win32HostWindow::ResizeClient(SIZE size) {
  ::SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32HostWindow::SetMinimumSize(SIZE size) { minimum_ = size; }

// Present reads this same style bit at each paint to choose between the layered and the plain
// path.
void Win32HostWindow::SetTransparent(bool transparent) {
  LONG ex = ::GetWindowLongW(hwnd_, GWL_EXSTYLE);
  ::SetWindowLongW(hwnd_, GWL_EXSTYLE, transparent ? (ex | WS_EX_LAYERED) : (ex & ~WS_EX_LAYERED));
}

POINT Win32HostWindow::ScreenToClient(POINT screen) {
  ::ScreenToClient(hwnd_, &screen);
  return screen;
}

// Capture is released only if this window holds it, so another window's capture is left alone.
void Win32HostWindow::CaptureMouse(bool capture) {
  if (capture) ::SetCapture(hwnd_);
  else if (::GetCapture() == hwnd_) ::ReleaseCapture();
}

std::wstring Win32HostWindow::ClipboardText() {
  std::wstring text;
  if (!::OpenClipboard(hwnd_)) return text;
  if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    if (auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
      text = chars;
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return text;
}

void Win32HostWindow::SetClipboardText(const std::wstring& text) {
  if (!::OpenClipboard(hwnd_)) return;
  ::EmptyClipboard();
  // Counts the terminating null: "abc" takes (3 + 1) * 2 = 8 bytes.
  size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    memcpy(::GlobalLock(memory), text.c_str(), bytes);
    ::GlobalUnlock(memory);
    // Once SetClipboardData succeeds the system owns the memory, so it is freed here only on
    // failure.
    if (!::SetClipboardData(CF_UNICODETEXT, memory)) ::GlobalFree(memory);
  }
  ::CloseClipboard();
}

bool Win32HostWindow::ServeAccessible(const std::shared_ptr<AccessTree>& tree, WPARAM wParam, LPARAM lParam,
                                      LRESULT& result) {
  const SystemOleacc* oleacc = SystemOleacc::Get();
  // Object ids are negative 32-bit numbers that may or may not arrive sign-extended in a 64-bit
  // lParam, so just the low 32 bits are compared.
  if (!oleacc || static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) return false;
  auto* object = new WindowAccessible(tree, hwnd_);
  result = oleacc->lresultFromObject(__uuidof(IAccessible), wParam, object);
  // Gives up the creator's reference; LresultFromObject keeps its own for the client.
  object->Release();
  return true;
}

void Win32HostWindow::AccessibleEvent(AccessEvent event, int child) {
  DWORD id = EVENT_OBJECT_STATECHANGE;
  switch (event) {
    case AccessEvent::Focus: id = EVENT_OBJECT_FOCUS; break;
    case AccessEvent::StateChange: id = EVENT_OBJECT_STATECHANGE; break;
    case AccessEvent::ValueChange: id = EVENT_OBJECT_VALUECHANGE; break;
    case AccessEvent::NameChange: id = EVENT_OBJECT_NAMECHANGE; break;
    case AccessEvent::Show: id = EVENT_OBJECT_SHOW; break;
    case AccessEvent::Hide: id = EVENT_OBJECT_HIDE; break;
  }
  ::NotifyWinEvent(id, hwnd_, OBJID_CLIENT, child);
}

}  // namespace skinui::win32
