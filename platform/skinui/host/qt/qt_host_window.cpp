/*
 * Gives a CWindowWnd a frameless Qt widget that behaves like a native window. Qt events become
 * Windows messages and go through Send and HandleMessage to the owner, while calls such as
 * SetWindowPos and Show act on the widget. geometry_ holds the position and size that the
 * rectangle and coordinate methods answer from, and painter_ is set only while a paint is running.
 * Register has to succeed before Send delivers anything; Release cuts the ties to the owner and
 * leaves the widget to be deleted later.
 */
#include "qt_host_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QWindow>

#include "qt_application.h"
#include "input/input_event.h"
#include "qt_input.h"

namespace skinui::qt {
namespace {

constexpr int kDefaultWidth = 640, kDefaultHeight = 480;
constexpr WPARAM kSizeRestored = 0;

// Packs x into the low 16 bits and y into the high 16: (5, 2) gives 0x20005.
LPARAM PointParam(const QPoint& p) { return MAKELPARAM(p.x(), p.y()); }

}  // namespace

QtHostWindow::QtHostWindow(CWindowWnd& owner) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), owner_(&owner) {
  // Without tracking, Qt reports moves only while a button is held, and hovering would send no
  // WM_MOUSEMOVE.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

QtHostWindow::~QtHostWindow() {
  // Release clears hwnd_, so this applies only to a widget destroyed without going through it.
  if (hwnd_) {
    HostLink::Unregister(hwnd_);
    winlayer::ext::UnregisterHostWindow(hwnd_);
  }
}

HWND QtHostWindow::Register(LPCWSTR title, DWORD style, DWORD exStyle, int x, int y, int cx, int cy) {
  winlayer::ext::HostWindowParams params;
  params.className = owner_->GetWindowClassName() ? owner_->GetWindowClassName() : L"";
  params.title = title ? title : L"";
  params.style = style;
  params.exStyle = exStyle;
  params.host = this;
  hwnd_ = winlayer::ext::RegisterHostWindow(params);
  // hwnd_ stays null on failure, so Send drops every message.
  if (!hwnd_) return nullptr;
  HostLink::Register(hwnd_, this);
  setWindowTitle(QString::fromStdWString(params.title));
  // Each CW_USEDEFAULT is replaced on its own: a position becomes 0, the size 640 by 480.
  geometry_ = QRect(x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y, cx == CW_USEDEFAULT ? kDefaultWidth : cx,
                    cy == CW_USEDEFAULT ? kDefaultHeight : cy);
  setGeometry(geometry_);
  topmost_ = exStyle & WS_EX_TOPMOST;
  if (topmost_) setWindowFlag(Qt::WindowStaysOnTopHint, true);
  return hwnd_;
}

void QtHostWindow::Detach() {
  // Release clears hwnd_, so the handle is kept for the unregistering after it.
  HWND hwnd = hwnd_;
  Release();
  winlayer::ext::UnregisterHostWindow(hwnd);
}

// Unbinds both sides, so a late event finds no handle in Send and no owner in HandleMessage. The
// widget is deleted through the event loop because this can run inside one of its own event
// handlers, for example when WM_CLOSE leads to WM_NCDESTROY.
void QtHostWindow::Release() {
  if (hwnd_) HostLink::Unregister(hwnd_);
  if (owner_) WindowAccess::Unbind(*owner_);
  owner_ = nullptr;
  hwnd_ = nullptr;
  hide();
  deleteLater();
}

LRESULT QtHostWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Kept in a local because Release clears owner_ before OnFinalMessage is called.
  CWindowWnd* owner = owner_;
  if (!owner) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  LRESULT result = owner->HandleMessage(message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The layer removes the window from its directory after this message; the owner may
    // delete itself in OnFinalMessage, so it is unbound first.
    Release();
    owner->OnFinalMessage(hwnd);
  }
  return result;
}

LRESULT QtHostWindow::Send(UINT message, WPARAM wParam, LPARAM lParam) {
  return hwnd_ ? HandleMessage(hwnd_, message, wParam, lParam) : 0;
}

// WM_NCHITTEST takes screen coordinates, so callers pass the global position.
LRESULT QtHostWindow::HitTest(const QPoint& global) { return Send(WM_NCHITTEST, 0, PointParam(global)); }

void QtHostWindow::ApplyGeometry() {
  setGeometry(geometry_);
  if (geometry_.size() != reportedSize_) {
    // Stored before sending, so a WM_SIZE handler that sets the same size again does not cause a
    // second WM_SIZE.
    reportedSize_ = geometry_.size();
    Send(WM_SIZE, kSizeRestored, MAKELPARAM(reportedSize_.width(), reportedSize_.height()));
  }
}

void QtHostWindow::SetTopmost(bool topmost) {
  if (topmost == topmost_) return;
  // Updated before the style is written below: if that write comes back through LongChanged, the
  // check above ends the loop.
  topmost_ = topmost;
  // Changing a window flag hides a Qt widget, so a visible one has to be shown again.
  bool visible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
  if (visible) show();
  LONG ex = ::GetWindowLongW(hwnd_, GWL_EXSTYLE);
  ::SetWindowLongW(hwnd_, GWL_EXSTYLE, topmost ? (ex | WS_EX_TOPMOST) : (ex & ~LONG(WS_EX_TOPMOST)));
}

BOOL QtHostWindow::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  QPoint oldOrigin = geometry_.topLeft();
  if (!(flags & SWP_NOMOVE)) geometry_.moveTo(x, y);
  if (!(flags & SWP_NOSIZE)) geometry_.setSize(QSize(std::max(cx, 0), std::max(cy, 0)));
  ApplyGeometry();
  // Compared with the origin on entry, so a call that only resizes sends no WM_MOVE; any WM_SIZE
  // has already gone out.
  if (geometry_.topLeft() != oldOrigin) Send(WM_MOVE, 0, PointParam(geometry_.topLeft()));
  if (!(flags & SWP_NOZORDER)) {
    // HWND_TOP is the null handle, so passing nullptr without SWP_NOZORDER raises a visible
    // window.
    if (insertAfter == HWND_TOPMOST) SetTopmost(true);
    else if (insertAfter == HWND_NOTOPMOST) SetTopmost(false);
    else if (insertAfter == HWND_TOP && isVisible() && !IsHeadless()) raise();
  }
  if (flags & SWP_SHOWWINDOW) Show(flags & SWP_NOACTIVATE ? SW_SHOWNOACTIVATE : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) Show(SW_HIDE);
  return TRUE;
}

RECT QtHostWindow::WindowRect() {
  // Right and bottom are exclusive: left 10 and width 100 give 110, where QRect::right() would
  // give 109.
  return RECT{geometry_.left(), geometry_.top(), geometry_.left() + geometry_.width(),
              geometry_.top() + geometry_.height()};
}

RECT QtHostWindow::ClientRect() { return RECT{0, 0, geometry_.width(), geometry_.height()}; }

// The window has no frame, so its client area starts at its own corner.
POINT QtHostWindow::ClientOrigin() { return POINT{geometry_.left(), geometry_.top()}; }

BOOL QtHostWindow::Show(int command) {
  BOOL wasVisible = isVisible();
  if (command == SW_HIDE) {
    hide();
    return wasVisible;
  }
  // Sends WM_SIZE for a size not yet reported, so the owner can lay out before the window appears.
  ApplyGeometry();
  show();
  bool activate = command != SW_SHOWNOACTIVATE && command != SW_SHOWNA && command != SW_SHOWMINNOACTIVE;
  if (activate && !IsHeadless()) {
    raise();
    activateWindow();
  }
  return wasVisible;
}

BOOL QtHostWindow::IsVisible() { return isVisible(); }

void QtHostWindow::TitleChanged(const std::wstring& title) { setWindowTitle(QString::fromStdWString(title)); }

void QtHostWindow::LongChanged(int index, LONG_PTR value) {
  if (index == GWL_EXSTYLE) SetTopmost((value & WS_EX_TOPMOST) != 0);
}

// What the window shows: drawn afresh through WM_PAINT, as a person would see it now.
bool QtHostWindow::SaveImage(const std::filesystem::path& pngFile) {
  if (!owner_ || !isVisible()) return false;
  return grab().toImage().save(QString::fromStdString(pngFile.string()), "PNG");
}

void QtHostWindow::Invalidate(const RECT& rect) {
  const QRect area(int(rect.left), int(rect.top), int(rect.right - rect.left), int(rect.bottom - rect.top));
  // Another thread may change a control (the install thread finishing): the repaint is
  // then queued to the window's thread.
  if (QThread::currentThread() == thread()) update(area);
  else QMetaObject::invokeMethod(this, [this, area] { update(area); }, Qt::QueuedConnection);
}

void QtHostWindow::Present(const Canvas& canvas) {
  // Draws only during paintEvent, which sets painter_; at other times the call does nothing.
  if (!painter_ || canvas.Width() == 0 || canvas.Height() == 0) return;
  // The image wraps the canvas pixels without copying them, four bytes each: a row of 100 pixels
  // has a stride of 400.
  QImage image(reinterpret_cast<const uchar*>(canvas.Pixels()), canvas.Width(), canvas.Height(), canvas.Width() * 4,
               QImage::Format_ARGB32_Premultiplied);
  // Source mode replaces the target pixels, alpha included, so transparent canvas areas are not
  // blended with what was there.
  painter_->setCompositionMode(QPainter::CompositionMode_Source);
  painter_->drawImage(0, 0, image);
}

void QtHostWindow::ResizeClient(SIZE size) {
  ::SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void QtHostWindow::SetMinimumSize(SIZE size) { setMinimumSize(size.cx, size.cy); }

void QtHostWindow::SetTransparent(bool transparent) { setAttribute(Qt::WA_TranslucentBackground, transparent); }

POINT QtHostWindow::ScreenToClient(POINT screen) {
  return POINT{screen.x - geometry_.left(), screen.y - geometry_.top()};
}

// Qt holds the mouse for the widget a button was pressed on until it is released.
void QtHostWindow::CaptureMouse(bool) {}

std::wstring QtHostWindow::ClipboardText() { return QGuiApplication::clipboard()->text().toStdWString(); }

void QtHostWindow::SetClipboardText(const std::wstring& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdWString(text));
}

void QtHostWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Lets Present draw while WM_PAINT is handled; cleared again before the painter it points to is
  // destroyed.
  painter_ = &painter;
  Send(WM_PAINT);
  painter_ = nullptr;
}

void QtHostWindow::resizeEvent(QResizeEvent*) {
  // Sizes set through SetWindowPos are reported there; this catches the user's resizing.
  if (size() == geometry_.size()) return;
  // geometry_ must take the new size first, or ApplyGeometry would set the old one back.
  geometry_.setSize(size());
  ApplyGeometry();
}

void QtHostWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The owner decides which parts act as a title bar; a press there starts a drag and sends no
  // WM_LBUTTONDOWN.
  if (HitTest(event->globalPos()) == HTCAPTION) {
    dragging_ = true;
    // With the window at (100, 50), a press at (130, 60) gives the offset (30, 10); moving to
    // (230, 160) then puts the corner at (200, 150).
    dragOffset_ = event->globalPos() - geometry_.topLeft();
    return;
  }
  Send(WM_LBUTTONDOWN, MouseKeyFlags(event->buttons(), event->modifiers()), PointParam(event->pos()));
}

void QtHostWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (dragging_) {
    // The press that began the drag was not sent to the owner, so its release is not either.
    dragging_ = false;
    return;
  }
  Send(WM_LBUTTONUP, MouseKeyFlags(event->buttons(), event->modifiers()), PointParam(event->pos()));
}

void QtHostWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (HitTest(event->globalPos()) == HTCAPTION) {
    Send(WM_NCLBUTTONDBLCLK, HTCAPTION, PointParam(event->globalPos()));
    return;
  }
  // As on Windows, only a class with CS_DBLCLKS gets the double-click message; others get a second
  // button-down.
  UINT message = owner_ && (owner_->GetClassStyle() & CS_DBLCLKS) ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
  Send(message, MouseKeyFlags(event->buttons(), event->modifiers()), PointParam(event->pos()));
}

void QtHostWindow::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) {
    QPoint to = event->globalPos() - dragOffset_;
    ::SetWindowPos(hwnd_, nullptr, to.x(), to.y(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  Send(WM_MOUSEMOVE, MouseKeyFlags(event->buttons(), event->modifiers()), PointParam(event->pos()));
}

void QtHostWindow::wheelEvent(QWheelEvent* event) {
  WPARAM keys = MouseKeyFlags(event->buttons(), event->modifiers());
  // A wheel notch is 120 in both Qt and Windows, so the delta is passed unscaled. The position is
  // in screen coordinates, unlike that of WM_MOUSEMOVE.
  Send(WM_MOUSEWHEEL, MAKEWPARAM(keys, event->angleDelta().y()), PointParam(event->globalPosition().toPoint()));
}

void QtHostWindow::leaveEvent(QEvent*) { Send(WM_MOUSELEAVE); }

// Sends a Shift press or release when another key's modifiers disagree with shiftDown_, so the
// owner learns of a change that came without a Shift key event.
void QtHostWindow::TrackShift(Qt::KeyboardModifiers modifiers) {
  const bool down = (modifiers & Qt::ShiftModifier) != 0;
  if (down == shiftDown_) return;
  shiftDown_ = down;
  Send(down ? WM_KEYDOWN : WM_KEYUP, vk::kShift, 1);
}

void QtHostWindow::keyPressEvent(QKeyEvent* event) {
  UINT key = VirtualKey(*event);
  // A Shift press is sent below like any other key, so only the flag is set here and TrackShift
  // adds no second message.
  if (key == vk::kShift) shiftDown_ = true;
  else TrackShift(event->modifiers());
  // A key without a virtual-key code sends no WM_KEYDOWN, though its characters still follow as
  // WM_CHAR.
  if (key) Send(WM_KEYDOWN, key, KeyMessageFlags(*event));
  for (UINT ch : TranslatedChars(*event)) Send(WM_CHAR, ch, 1);
}

void QtHostWindow::keyReleaseEvent(QKeyEvent* event) {
  // Qt reports a held key's repeats as releases and presses; Windows only as presses.
  if (event->isAutoRepeat()) return;
  UINT key = VirtualKey(*event);
  if (key == vk::kShift) shiftDown_ = false;
  if (key) Send(WM_KEYUP, key, 1);
}

// Refusing the focus change makes Qt pass Tab on to keyPressEvent, so the owner receives it as a
// key.
bool QtHostWindow::focusNextPrevChild(bool) { return false; }

bool QtHostWindow::ServeAccessible(const std::shared_ptr<AccessTree>&, WPARAM, LPARAM, LRESULT&) { return false; }

void QtHostWindow::AccessibleEvent(AccessEvent, int) {}

void QtHostWindow::focusInEvent(QFocusEvent*) { Send(WM_SETFOCUS); }

void QtHostWindow::focusOutEvent(QFocusEvent*) {
  // Shift may be released while another window has the focus, so the flag must not stay set until
  // this one gets it back.
  shiftDown_ = false;
  Send(WM_KILLFOCUS);
}

void QtHostWindow::closeEvent(QCloseEvent* event) {
  // Closing is the CWindowWnd's decision: WM_CLOSE, whose default destroys the window.
  event->ignore();
  Send(WM_CLOSE);
}

}  // namespace skinui::qt
