// A host link standing in for a window: records repaint requests and keeps a clipboard.
#pragma once

#include "manager/host_link.h"

class FakeHost : public skinui::HostLink {
 public:
  explicit FakeHost(HWND window) : window_(window) { Register(window_, this); }
  ~FakeHost() { Unregister(window_); }

  void Invalidate(const RECT& rect) override {
    ++invalidated;
    lastInvalidated = rect;
  }
  void Present(const skinui::Canvas& canvas) override { presented = {canvas.Width(), canvas.Height()}; }
  void ResizeClient(SIZE size) override { resized = size; }
  void SetMinimumSize(SIZE size) override { minimum = size; }
  void SetTransparent(bool value) override { transparent = value; }
  POINT ScreenToClient(POINT screen) override { return POINT{screen.x - 1000, screen.y - 500}; }
  void CaptureMouse(bool capture) override { captured = capture; }
  std::wstring ClipboardText() override { return clipboard; }
  void SetClipboardText(const std::wstring& text) override { clipboard = text; }

  int invalidated = 0;
  RECT lastInvalidated{};
  SIZE presented{}, resized{}, minimum{};
  bool transparent = false;
  bool captured = false;
  std::wstring clipboard;

 private:
  HWND window_;
};
