// A host link standing in for a window: records repaint requests and screen-reader events,
// and keeps a clipboard.
#pragma once

#include <utility>
#include <vector>

#include "manager/host_link.h"

// Lets tests run a paint manager without a window: the manager's calls to its host land here and
// are kept in public fields for the test to read. Most fields hold just the latest call, while
// invalidated counts and events accumulates until a test clears it.
class FakeHost : public skinui::HostLink {
 public:
  // The registration under the handle lasts as long as this object, so it must exist before a
  // manager is initialised with that handle.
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
  // Places the client area at screen (1000,500), so screen (1010,520) becomes (10,20).
  POINT ScreenToClient(POINT screen) override { return POINT{screen.x - 1000, screen.y - 500}; }
  void CaptureMouse(bool capture) override { captured = capture; }
  std::wstring ClipboardText() override { return clipboard; }
  void SetClipboardText(const std::wstring& text) override { clipboard = text; }
  bool ServeAccessible(const std::shared_ptr<skinui::AccessTree>& tree, WPARAM, LPARAM, LRESULT& result) override {
    served = tree;
    result = 1;
    return true;
  }
  void AccessibleEvent(skinui::AccessEvent event, int child) override { events.emplace_back(event, child); }

  int invalidated = 0;
  RECT lastInvalidated{};
  SIZE presented{}, resized{}, minimum{};
  bool transparent = false;
  bool captured = false;
  std::wstring clipboard;
  std::shared_ptr<skinui::AccessTree> served;
  std::vector<std::pair<skinui::AccessEvent, int>> events;

 private:
  HWND window_;
};
