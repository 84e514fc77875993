// Geometry, visibility and window longs. A plain window keeps them here; a host window's
// toolkit serves them on the window's own thread.
#include "windows/window_call.h"
#include "windows/window_lifetime.h"
#include "windows/window_table.h"
#include "win32/errors.h"

namespace winlayer {
namespace {

// For calls that report a bad handle; IsWindowVisible uses FindLocalWindow directly and sets no
// error of its own.
std::shared_ptr<Window> LocalOrFail(HWND hwnd) {
  auto window = FindLocalWindow(hwnd);
  if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

// Runs a host call on the window's thread and returns its result.
template <class Result, class Call>
Result OnHost(Window& window, Call call) {
  // Starts zeroed, so a call that does not run yields 0, FALSE or an empty rectangle.
  Result value{};
  LRESULT ignored = 0;
  // The lambda writes to value by reference, so it must have finished before OnWindowThread
  // returns.
  OnWindowThread(window, [&] {
    value = call(*window.Host());
    return LRESULT(0);
  }, &ignored);
  return value;
}

// Moves first, then sizes from the new corner: {10, 20, 110, 70} placed at 30, 40 becomes {30, 40,
// 130, 90}, and a size of 50 by 60 then gives {30, 40, 80, 100}.
void PlacePlain(Window& window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  RECT rect = window.Rect();
  if (!(flags & SWP_NOMOVE)) {
    LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
    rect = RECT{x, y, x + width, y + height};
  }
  if (!(flags & SWP_NOSIZE)) {
    rect.right = rect.left + cx;
    rect.bottom = rect.top + cy;
  }
  window.SetRect(rect);
  // A plain window's order is kept just as the topmost bit; other insertAfter values change
  // nothing here.
  if (!(flags & SWP_NOZORDER) && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
    LONG_PTR exStyle = 0, previous = 0;
    window.GetLong(GWL_EXSTYLE, &exStyle);
    exStyle = insertAfter == HWND_TOPMOST ? (exStyle | WS_EX_TOPMOST) : (exStyle & ~LONG_PTR(WS_EX_TOPMOST));
    window.SetLong(GWL_EXSTYLE, exStyle, &previous);
    // XOR leaves the bits that differ, so asking for topmost on a window that already has it
    // publishes nothing.
    if ((previous ^ exStyle) & WS_EX_TOPMOST) RepublishWindow(window);
  }
  if (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) {
    // With both flags given, show wins.
    window.SetVisible((flags & SWP_SHOWWINDOW) != 0);
    RepublishWindow(window);
  }
}

}  // namespace
}  // namespace winlayer

using namespace winlayer;

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  auto window = LocalOrFail(hWnd);
  if (!window) return FALSE;
  if (window->Host()) {
    BOOL done = OnHost<BOOL>(*window, [&](ext::HostWindow& host) {
      return host.SetWindowPos(hWndInsertAfter, X, Y, cx, cy, uFlags);
    });
    // Brings the record's own visibility in step with what the flags asked of the host, before it
    // is published.
    if (uFlags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) {
      window->SetVisible((uFlags & SWP_SHOWWINDOW) != 0);
      RepublishWindow(*window);
    }
    return done;
  }
  PlacePlain(*window, hWndInsertAfter, X, Y, cx, cy, uFlags);
  return TRUE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL) {
  // SWP_NOZORDER makes the null insertAfter count for nothing, so the call is about place and size
  // alone.
  return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
  auto window = LocalOrFail(hWnd);
  if (!window || !lpRect) return FALSE;
  *lpRect = window->Host() ? OnHost<RECT>(*window, [](ext::HostWindow& host) { return host.WindowRect(); })
                           : window->Rect();
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
  auto window = LocalOrFail(hWnd);
  if (!window || !lpRect) return FALSE;
  if (window->Host()) {
    *lpRect = OnHost<RECT>(*window, [](ext::HostWindow& host) { return host.ClientRect(); });
  } else {
    // A plain window has no frame, so its client area is the whole rectangle moved to zero: {10,
    // 20, 110, 70} gives {0, 0, 100, 50}.
    RECT rect = window->Rect();
    *lpRect = RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top};
  }
  return TRUE;
}

namespace {

// The screen position of client point 0, 0. For a plain window this is its top left corner, in
// line with GetClientRect.
POINT ClientOrigin(Window& window) {
  if (window.Host()) return OnHost<POINT>(window, [](ext::HostWindow& host) { return host.ClientOrigin(); });
  RECT rect = window.Rect();
  return POINT{rect.left, rect.top};
}

}  // namespace

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  auto window = LocalOrFail(hWnd);
  if (!window || !lpPoint) return FALSE;
  // With the origin at 10, 20 the screen point 15, 50 becomes 5, 30; ClientToScreen adds the same
  // origin back.
  POINT origin = ClientOrigin(*window);
  lpPoint->x -= origin.x;
  lpPoint->y -= origin.y;
  return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  auto window = LocalOrFail(hWnd);
  if (!window || !lpPoint) return FALSE;
  POINT origin = ClientOrigin(*window);
  lpPoint->x += origin.x;
  lpPoint->y += origin.y;
  return TRUE;
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  auto window = LocalOrFail(hWnd);
  if (!window) return FALSE;
  BOOL wasVisible;
  if (window->Host()) {
    wasVisible = OnHost<BOOL>(*window, [&](ext::HostWindow& host) { return host.Show(nCmdShow); });
    // Asks the host for the outcome instead of working it out from nCmdShow, so the record follows
    // what the toolkit made of the command.
    window->SetVisible(OnHost<BOOL>(*window, [](ext::HostWindow& host) { return host.IsVisible(); }) != FALSE);
  } else {
    wasVisible = window->Visible() ? TRUE : FALSE;
    // Any command but SW_HIDE shows a plain window.
    window->SetVisible(nCmdShow != SW_HIDE);
  }
  RepublishWindow(*window);
  return wasVisible;
}

BOOL WINAPI IsWindowVisible(HWND hWnd) {
  auto window = FindLocalWindow(hWnd);
  if (!window) return FALSE;
  if (window->Host()) return OnHost<BOOL>(*window, [](ext::HostWindow& host) { return host.IsVisible(); });
  return window->Visible() ? TRUE : FALSE;
}

LONG_PTR WINAPI GetWindowLongPtrW(HWND hWnd, int nIndex) {
  auto window = LocalOrFail(hWnd);
  if (!window) return 0;
  LONG_PTR value = 0;
  if (!window->GetLong(nIndex, &value)) {
    // Zero can also be a stored value, so the last error is what marks a bad index.
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return value;
}

LONG_PTR WINAPI SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  auto window = LocalOrFail(hWnd);
  if (!window) return 0;
  // Cleared so that a return of 0 with no error means the old value was 0.
  SetLastError(ERROR_SUCCESS);
  // Read before SetLong so the test below sees a visibility change brought by the new long.
  bool wasVisible = window->Visible();
  LONG_PTR previous = 0;
  if (!window->SetLong(nIndex, dwNewLong, &previous)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  if (auto* host = window->Host()) {
    LRESULT ignored = 0;
    OnWindowThread(*window, [&] {
      host->LongChanged(nIndex, dwNewLong);
      return LRESULT(0);
    }, &ignored);
  }
  const bool topmostChanged = nIndex == GWL_EXSTYLE && ((previous ^ dwNewLong) & WS_EX_TOPMOST) != 0;
  if (window->Visible() != wasVisible || topmostChanged) RepublishWindow(*window);
  return previous;
}

LONG WINAPI GetWindowLongW(HWND hWnd, int nIndex) { return static_cast<LONG>(GetWindowLongPtrW(hWnd, nIndex)); }

LONG WINAPI SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong) {
  return static_cast<LONG>(SetWindowLongPtrW(hWnd, nIndex, dwNewLong));
}
