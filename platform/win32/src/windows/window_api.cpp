// Creating, destroying, naming and finding windows.
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "core/unicode.h"
#include "messages/message_queue.h"
#include "windows/window_call.h"
#include "windows/window_class.h"
#include "windows/window_directory.h"
#include "windows/window_lifetime.h"
#include "windows/window_table.h"
#include "win32/errors.h"
#include "win32/threads.h"

namespace winlayer {
namespace {

// InitialRect puts these in place of CW_USEDEFAULT, so every window created that way starts at the
// same spot and size.
constexpr int kDefaultX = 100, kDefaultY = 100, kDefaultWidth = 640, kDefaultHeight = 480;
constexpr WPARAM kVirtualKeyF4 = 0x73;
// WM_SYSKEYDOWN's lParam: the Alt key is held.
constexpr LPARAM kAltDownBit = LPARAM(1) << 29;

// Only x and width are tested for CW_USEDEFAULT, and each decides for its partner too: when x is
// the default, the y passed in is dropped. With x = CW_USEDEFAULT, y = 7, width = 200 and height =
// 50 the result is {100, 100, 300, 150}.
RECT InitialRect(int x, int y, int width, int height) {
  if (x == CW_USEDEFAULT) x = kDefaultX, y = kDefaultY;
  if (width == CW_USEDEFAULT) width = kDefaultWidth, height = kDefaultHeight;
  return RECT{x, y, x + width, y + height};
}

BOOL InvalidWindow() {
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return FALSE;
}

// Copies `text` the way GetWindowTextW does: at most max-1 characters and a terminator.
int CopyText(const std::wstring& text, LPWSTR buffer, int max) {
  // Nothing is written here, not even a terminator. The test must come first, because with max = 0
  // the max - 1 below would turn into a huge size_t and lift the limit.
  if (!buffer || max <= 0) return 0;
  // The title "Notes" with max = 4 gives count 3: "Not" and the terminator fill the buffer, and 3
  // is returned.
  size_t count = std::min(text.size(), static_cast<size_t>(max - 1));
  std::wmemcpy(buffer, text.data(), count);
  buffer[count] = L'\0';
  return static_cast<int>(count);
}

// A null `wanted` accepts every class. Directory entries carry a class name but no atom, so an
// atom is first turned into a name through this process's own class table; an atom unknown here
// matches nothing.
bool ClassMatches(const std::wstring& className, LPCWSTR wanted) {
  if (!wanted) return true;
  if (IS_INTRESOURCE(wanted)) {
    auto local = FindWindowClass(wanted);
    return local && EqualNoCase(local->name, className);
  }
  return EqualNoCase(className, wanted);
}

// Both messages go out while the window is still in the table, so its procedure can keep using the
// handle. Callers run LeaveWindow only afterwards.
void SendDestroyMessages(Window& window) {
  CallWindow(window, WM_DESTROY, 0, 0);
  CallWindow(window, WM_NCDESTROY, 0, 0);
}

}  // namespace
}  // namespace winlayer

using namespace winlayer;

HWND WINAPI CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam) {
  auto windowClass = FindWindowClass(lpClassName);
  if (!windowClass) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  // A parent must be a window of this process, since only the local table is searched.
  // HWND_MESSAGE is a marker for message-only windows, not a real handle, and skips the search.
  if (hWndParent && hWndParent != HWND_MESSAGE && !FindLocalWindow(hWndParent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  CurrentQueue();  // a thread that owns windows has a queue
  HWND hwnd = AllocateWindowHandle();
  // The null host makes CallWindow use the window procedure. The class name comes from the
  // registered class, because lpClassName may be an atom and not a string.
  auto window = std::make_shared<Window>(hwnd, GetCurrentThreadId(), windowClass->name, nullptr);
  window->Init(dwStyle, dwExStyle, hInstance, hWndParent, reinterpret_cast<LONG_PTR>(hMenu), windowClass->windowExtra);
  window->SetProc(windowClass->proc);
  window->SetTitle(lpWindowName ? lpWindowName : L"");
  window->SetRect(InitialRect(X, Y, nWidth, nHeight));
  // All fields are set before this call, because it publishes a top-level window to other
  // processes. It also has to precede WM_NCCREATE, so that handle lookups made by the procedure
  // already succeed.
  EnterWindow(window);

  RECT rect = window->Rect();
  // The structure lists height before width and y before x. The values come from the stored
  // rectangle, so the procedure sees the resolved numbers and never CW_USEDEFAULT.
  CREATESTRUCTW create{lpParam,          hInstance,         hMenu,   hWndParent,
                       rect.bottom - rect.top, rect.right - rect.left, rect.top, rect.left,
                       static_cast<LONG>(dwStyle), lpWindowName, lpClassName, dwExStyle};
  auto param = reinterpret_cast<LPARAM>(&create);
  // A zero answer abandons the window without WM_DESTROY or WM_NCDESTROY. DefWindowProcW answers
  // TRUE, so a procedure that passes the message on lets creation continue.
  if (!CallWindow(*window, WM_NCCREATE, 0, param)) {
    LeaveWindow(hwnd);
    return nullptr;
  }
  if (CallWindow(*window, WM_CREATE, 0, param) == -1) {
    // Marking the window first makes a DestroyWindow call from inside the WM_DESTROY handler
    // return at once instead of sending the messages again.
    window->BeginDestroy();
    SendDestroyMessages(*window);
    LeaveWindow(hwnd);
    return nullptr;
  }
  return hwnd;
}

// Only the thread that created the window may destroy it; another thread of this process gets
// ERROR_ACCESS_DENIED. A window of another process is not in the local table and counts as an
// invalid handle.
BOOL WINAPI DestroyWindow(HWND hWnd) {
  auto window = FindLocalWindow(hWnd);
  if (!window) return InvalidWindow();
  if (window->ThreadId() != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // A nested or repeated call reports success and leaves the work to the call that began it. The
  // shared pointer held here keeps the object alive after LeaveWindow drops it from the table.
  if (!window->BeginDestroy()) return TRUE;
  SendDestroyMessages(*window);
  LeaveWindow(hWnd);
  return TRUE;
}

// Closing runs in steps: Alt+F4 becomes WM_SYSCOMMAND with SC_CLOSE, that becomes WM_CLOSE, and
// that calls DestroyWindow. The first two steps go through SendMessageW, so the window's own
// procedure can stop the chain at either one. `window` may be null, which the text messages check
// for.
LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  auto window = FindLocalWindow(hWnd);
  switch (Msg) {
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 asks for the window menu's Close.
      if (wParam == kVirtualKeyF4 && (lParam & kAltDownBit)) SendMessageW(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSCOMMAND:
      // Windows keeps the low four bits of the command for itself, so they are masked off: 0xF063
      // still counts as SC_CLOSE, 0xF060.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageW(hWnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_SETTEXT:
      if (!window) return FALSE;
      window->SetTitle(lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"");
      // Other processes read the title from the directory entry, so it has to be written again
      // after each change.
      RepublishWindow(*window);
      return TRUE;
    case WM_GETTEXT:
      return window ? CopyText(window->Title(), reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam)) : 0;
    case WM_GETTEXTLENGTH:
      return window ? static_cast<LRESULT>(window->Title().size()) : 0;
    default:
      return 0;
  }
}

LRESULT WINAPI CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

// ListWindows gives the highest handle first, so among several matches the newest window normally
// wins. A null title accepts any title, while an empty one matches only untitled windows.
// EnterWindow does not publish child and message-only windows, so they are not found here.
HWND WINAPI FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName) {
  for (const auto& entry : ListWindows()) {
    if (!ClassMatches(entry.className, lpClassName)) continue;
    if (lpWindowName && !EqualNoCase(entry.title, lpWindowName)) continue;
    return entry.hwnd;
  }
  return nullptr;
}

BOOL WINAPI IsWindow(HWND hWnd) {
  if (!hWnd) return FALSE;
  // The local table comes first because it also holds child and message-only windows, which have
  // no directory entry; the directory answers for other processes.
  return FindLocalWindow(hWnd) || LookupWindow(hWnd) ? TRUE : FALSE;
}

DWORD WINAPI GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
  if (auto window = FindLocalWindow(hWnd)) {
    if (lpdwProcessId) *lpdwProcessId = static_cast<DWORD>(getpid());
    return window->ThreadId();
  }
  if (auto entry = LookupWindow(hWnd)) {
    if (lpdwProcessId) *lpdwProcessId = static_cast<DWORD>(entry->process.pid);
    return entry->threadId;
  }
  // On failure *lpdwProcessId keeps whatever the caller had in it.
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return 0;
}

// Reads the stored title, from the table or the directory, and sends no WM_GETTEXT. A procedure
// that answers that message itself is therefore not asked.
int WINAPI GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
  if (auto window = FindLocalWindow(hWnd)) return CopyText(window->Title(), lpString, nMaxCount);
  if (auto entry = LookupWindow(hWnd)) return CopyText(entry->title, lpString, nMaxCount);
  if (lpString && nMaxCount > 0) *lpString = L'\0';
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return 0;
}

int WINAPI GetWindowTextLengthW(HWND hWnd) {
  if (auto window = FindLocalWindow(hWnd)) return static_cast<int>(window->Title().size());
  if (auto entry = LookupWindow(hWnd)) return static_cast<int>(entry->title.size());
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return 0;
}

int WINAPI GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount) {
  if (auto window = FindLocalWindow(hWnd)) return CopyText(window->ClassName(), lpClassName, nMaxCount);
  if (auto entry = LookupWindow(hWnd)) return CopyText(entry->className, lpClassName, nMaxCount);
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return 0;
}

BOOL WINAPI SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
  auto window = FindLocalWindow(hWnd);
  if (!window) return InvalidWindow();
  LRESULT result = FALSE;
  if (auto* host = window->Host()) {
    // The title is stored and published right away on the calling thread; only the notice to the
    // host moves to the window's thread. That is why TRUE is returned even when that thread has
    // gone.
    std::wstring title = lpString ? lpString : L"";
    window->SetTitle(title);
    RepublishWindow(*window);
    OnWindowThread(*window, [host, title] { host->TitleChanged(title); return LRESULT(TRUE); }, &result);
    return TRUE;
  }
  // Without a host the title changes only if the procedure passes WM_SETTEXT on to DefWindowProcW,
  // which stores and publishes it. If the window's thread has gone, `result` stays FALSE.
  OnWindowThread(*window, [&] { return CallWindow(*window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)); },
                 &result);
  return result ? TRUE : FALSE;
}
