// A CWindowWnd shown by Qt: a frameless top-level widget registered in the layer's window
// directory. Qt events become window messages for the CWindowWnd (mouse, keyboard, paint,
// size, WM_NCHITTEST deciding where a press drags the window); the layer's geometry calls
// and the paint manager's requests are served here.
#pragma once

#include <QWidget>

#include "host/native_window.h"
#include "manager/host_link.h"
#include "win32/ext/hostwindow.h"

class QPainter;

namespace skinui::qt {

class QtHostWindow final : public QWidget,
                           public winlayer::ext::HostWindow,
                           public HostLink,
                           public NativeWindow {
 public:
  explicit QtHostWindow(CWindowWnd& owner);
  ~QtHostWindow() override;

  // Publishes the window; null when the layer refuses.
  HWND Register(LPCWSTR title, DWORD style, DWORD exStyle, int x, int y, int cx, int cy);

  void Detach() override;

  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) override;
  RECT WindowRect() override;
  RECT ClientRect() override;
  POINT ClientOrigin() override;
  BOOL Show(int command) override;
  BOOL IsVisible() override;
  void TitleChanged(const std::wstring& title) override;
  void LongChanged(int index, LONG_PTR value) override;
  bool SaveImage(const std::filesystem::path& pngFile) override;

  void Invalidate(const RECT& rect) override;
  void Present(const Canvas& canvas) override;
  void ResizeClient(SIZE size) override;
  void SetMinimumSize(SIZE size) override;
  void SetTransparent(bool transparent) override;
  POINT ScreenToClient(POINT screen) override;
  void CaptureMouse(bool capture) override;
  std::wstring ClipboardText() override;
  void SetClipboardText(const std::wstring& text) override;
  // Windows' screen-reader interfaces have no counterpart here: nothing is served or told.
  bool ServeAccessible(const std::shared_ptr<AccessTree>& tree, WPARAM wParam, LPARAM lParam,
                       LRESULT& result) override;
  void AccessibleEvent(AccessEvent event, int child) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Tab and Shift+Tab are the skinned window's own keys, not Qt's focus chain.
  bool focusNextPrevChild(bool next) override;

 private:
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  LRESULT HitTest(const QPoint& global);
  void SetTopmost(bool topmost);
  // Reports a change of the Shift key the window has not been told of (Qt's Shift+Tab
  // may come without the Shift key's own press).
  void TrackShift(Qt::KeyboardModifiers modifiers);
  // Applies geometry_ to the widget and reports a new size as WM_SIZE.
  void ApplyGeometry();
  // The window is gone or its CWindowWnd is: forget both and delete this object later.
  void Release();

  CWindowWnd* owner_;
  HWND hwnd_ = nullptr;
  QRect geometry_;
  QSize reportedSize_;
  QPainter* painter_ = nullptr;
  bool dragging_ = false;
  QPoint dragOffset_;
  bool topmost_ = false;
  bool shiftDown_ = false;  // as last reported to the window
};

}  // namespace skinui::qt
