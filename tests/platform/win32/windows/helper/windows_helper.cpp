// A second process for the window tests.
//   own TITLE            create a window titled TITLE, print "hwnd <value>", then print
//                        "msg <message> <wParam> <lParam>" for every message its procedure
//                        gets from the queue, until WM_CLOSE
//   post TITLE NAME N    find TITLE, post N messages NAME (registered) with wParam 0..N-1 and
//                        lParam 10 times that, then WM_CLOSE; print "posted"
//   find TITLE           print "<hwnd> <title read back>" for FindWindowW(nullptr, TITLE), or "none"
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/unicode.h"
#include "win32/api.h"

namespace {

LRESULT CALLBACK Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    PostQuitMessage(0);
    return 0;
  }
  if (message >= WM_USER) {
    std::printf("msg %u %lu %ld\n", message, static_cast<unsigned long>(wParam), static_cast<long>(lParam));
    std::fflush(stdout);
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

int Own(const std::wstring& title) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = Record;
  windowClass.lpszClassName = L"HelperWindow";
  RegisterClassExW(&windowClass);
  HWND hwnd = CreateWindowExW(0, L"HelperWindow", title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                              nullptr, nullptr);
  std::printf("hwnd %lu\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hwnd)));
  std::fflush(stdout);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  DestroyWindow(hwnd);
  return 0;
}

int Post(const std::wstring& title, const std::wstring& name, int count) {
  HWND hwnd = FindWindowW(nullptr, title.c_str());
  if (!hwnd) return 3;
  UINT message = RegisterWindowMessageW(name.c_str());
  for (int i = 0; i < count; ++i)
    if (!PostMessageW(hwnd, message, static_cast<WPARAM>(i), static_cast<LPARAM>(i) * 10)) return 4;
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  std::printf("posted\n");
  return 0;
}

int Find(const std::wstring& title) {
  HWND hwnd = FindWindowW(nullptr, title.c_str());
  if (!hwnd) {
    std::printf("none\n");
    return 0;
  }
  wchar_t text[256];
  GetWindowTextW(hwnd, text, 256);
  std::printf("%lu %s\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hwnd)), winlayer::ToUtf8(text).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  std::wstring title = argc > 2 ? winlayer::FromUtf8(argv[2]) : L"";
  if (mode == "own") return Own(title);
  if (mode == "post" && argc > 4) return Post(title, winlayer::FromUtf8(argv[3]), std::atoi(argv[4]));
  if (mode == "find") return Find(title);
  return 2;
}
