// One window of this process: a plain window (its procedure and state kept here) or a
// toolkit host window (served by its HostWindow). Shared by the window table and by
// whoever is calling into it; fields are guarded by the object's own lock.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "win32/ext/hostwindow.h"
#include "win32/window.h"

namespace winlayer {

class Window {
 public:
  Window(HWND hwnd, DWORD threadId, std::wstring className, ext::HostWindow* host)
      : hwnd_(hwnd), threadId_(threadId), className_(std::move(className)), host_(host) {}

  HWND Handle() const { return hwnd_; }
  DWORD ThreadId() const { return threadId_; }
  const std::wstring& ClassName() const { return className_; }
  ext::HostWindow* Host() const { return host_; }

  std::wstring Title();
  void SetTitle(std::wstring title);
  RECT Rect();
  void SetRect(const RECT& rect);
  bool Visible();
  void SetVisible(bool visible);
  bool TopLevel();

  // GWL_* / GWLP_* indexes, or a byte offset into the class's extra window bytes. False
  // for an index that does not exist.
  bool GetLong(int index, LONG_PTR* value);
  bool SetLong(int index, LONG_PTR value, LONG_PTR* previous);
  void SetProc(WNDPROC proc);
  WNDPROC Proc();
  void Init(DWORD style, DWORD exStyle, HINSTANCE instance, HWND parent, LONG_PTR id, int extraBytes);
  // True the first time only: DestroyWindow runs once even when called again meanwhile.
  bool BeginDestroy();

 private:
  HWND hwnd_;
  DWORD threadId_;
  std::wstring className_;
  ext::HostWindow* host_;
  std::mutex lock_;
  std::wstring title_;
  RECT rect_{};
  bool visible_ = false;
  WNDPROC proc_ = nullptr;
  LONG_PTR style_ = 0;
  LONG_PTR exStyle_ = 0;
  LONG_PTR userData_ = 0;
  LONG_PTR id_ = 0;
  HINSTANCE instance_ = nullptr;
  HWND parent_ = nullptr;
  std::vector<unsigned char> extra_;
  bool destroying_ = false;
};

}  // namespace winlayer
