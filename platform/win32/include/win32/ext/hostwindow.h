// The layer's extension for a window toolkit (non-Windows hosts only).
//
// A toolkit registers each of its top-level windows as a host window and gets an HWND that
// FindWindowW, IsWindow, PostMessageW, SendMessageW, SetTimer, DestroyWindow and the
// geometry calls of win32/window.h treat like any other window of the process:
//
//   - Messages for the window (posted ones by DispatchMessageW, sent ones by SendMessageW,
//     WM_TIMER of its window timers) reach HostWindow::HandleMessage on the window's thread.
//   - SetWindowPos, MoveWindow, GetWindowRect, GetClientRect, ScreenToClient,
//     ClientToScreen, ShowWindow, IsWindowVisible and SetWindowTextW are served by the
//     HostWindow methods below, always on the window's thread: a call from another thread
//     waits until the window's thread reads its queue (as a sent message would).
//   - GetWindowLongW/SetWindowLongW keep GWL_STYLE, GWL_EXSTYLE, GWLP_USERDATA, GWLP_ID in
//     the layer; HostWindow::LongChanged reports every change.
//
//   - A capture request (`winlayer capture`, a registered message posted like any other, so
//     it is taken in order with posted input) asks HostWindow::SaveImage for a picture of
//     what the window shows at that moment.
//
// The thread that owns host windows waits for its queue through QueueWakeFd (for example
// with a QSocketNotifier) and then reads it with PeekMessageW(PM_REMOVE) until empty,
// passing each message to DispatchMessageW.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "win32/types.h"
#include "win32/window.h"

namespace winlayer::ext {

class HostWindow {
 public:
  virtual ~HostWindow() = default;

  virtual LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;

  // Flags and insert-after as SetWindowPos takes them (SWP_*, HWND_TOP, HWND_TOPMOST ...).
  virtual BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) = 0;
  // The window's rectangle in screen coordinates.
  virtual RECT WindowRect() = 0;
  // The client area's size as a rectangle at (0, 0) and its origin on the screen.
  virtual RECT ClientRect() = 0;
  virtual POINT ClientOrigin() = 0;
  // SW_* command; returns whether the window was visible before.
  virtual BOOL Show(int command) = 0;
  virtual BOOL IsVisible() = 0;
  virtual void TitleChanged(const std::wstring& title) = 0;
  virtual void LongChanged(int index, LONG_PTR value) = 0;
  // Writes what the window shows now as a PNG file; false when it cannot (hidden, no
  // pixels). Hosts that cannot draw keep this default.
  virtual bool SaveImage(const std::filesystem::path& pngFile) {
    (void)pngFile;
    return false;
  }
};

struct HostWindowParams {
  std::wstring className;  // what FindWindowW's class argument matches
  std::wstring title;
  DWORD style = 0;
  DWORD exStyle = 0;
  HostWindow* host = nullptr;  // not owned; must outlive the registration
};

// Registers a host window owned by the calling thread (which gets a message queue) and
// publishes it in the machine's window directory. Returns null when `host` is null.
HWND RegisterHostWindow(const HostWindowParams& params);
// Removes the window without sending it anything (the toolkit's object is going away).
// DestroyWindow on a host window sends WM_DESTROY and WM_NCDESTROY to HandleMessage
// first, then removes it the same way.
void UnregisterHostWindow(HWND hwnd);

// A descriptor of the calling thread's queue (created when missing) that is readable while
// the queue holds something to retrieve: posted or sent messages, a quit request or a due
// timer. Owned by the layer; do not close or read it. -1 when the host refuses.
int QueueWakeFd();

// Shows MessageBoxW and the folder dialog for real. While one is installed, the layer asks
// it first; a dialog it does not show is answered from the machine's answers file. Every
// dialog, shown or answered, is recorded in the machine's dialog log either way.
class DialogPresenter {
 public:
  virtual ~DialogPresenter() = default;

  // MB_* type as MessageBoxW takes it; returns IDOK, IDCANCEL, IDYES, IDNO ..., or 0 when
  // this presenter does not show the box.
  virtual int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) = 0;

  struct FolderAnswer {
    bool shown = false;    // false: the layer answers from the answers file instead
    bool chosen = false;   // false: cancelled
    std::wstring folder;   // the chosen Windows path (C:\...)
  };
  // `initialFolder` is what the caller's callback selected (BFFM_SETSELECTIONW), or empty.
  virtual FolderAnswer ShowFolderDialog(HWND owner, const std::wstring& title, const std::wstring& initialFolder) = 0;
};

// Installs a presenter (null removes it); returns the previous one.
DialogPresenter* SetDialogPresenter(DialogPresenter* presenter);

}  // namespace winlayer::ext
