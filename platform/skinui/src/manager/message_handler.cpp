// CPaintManagerUI::MessageHandler: window messages turned into painting, layout and the
// input events of controls (hot tracking, capture, focus, keyboard), keyboard navigation
// (Tab, Shift+Tab, Enter, Esc) and the questions of screen readers.
#include "access/access_tree.h"
#include "input/input_event.h"
#include "manager/host_link.h"
#include "manager/manager_state.h"
#include "skinui/control.h"
#include "skinui/paint_manager.h"

namespace {

using Kind = skinui::InputEvent::Kind;

// Mouse-message key flags (wParam).
constexpr WPARAM kMouseShift = 0x0004, kMouseControl = 0x0008;
// Key-message flag (lParam): the key was already down, an auto-repeat.
constexpr LPARAM kKeyWasDown = LPARAM(1) << 30;

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

class Dispatcher {
 public:
  explicit Dispatcher(skinui::ManagerState& state) : s_(state) {}

  // True when the control acted on a key.
  bool Send(CControlUI* control, Kind kind, POINT point = {}, UINT key = 0, int wheel = 0, bool repeat = false) {
    if (!control) return false;
    skinui::InputEvent event;
    event.kind = kind;
    event.point = point;
    event.key = key;
    event.wheel = wheel;
    event.shift = s_.shiftDown;
    event.control = s_.controlDown;
    event.repeat = repeat;
    control->OnInput(event);
    return event.handled;
  }

  void TrackHot(POINT point) {
    CControlUI* now = s_.root ? s_.root->ControlAt(point) : nullptr;
    if (now == s_.hot) return;
    Send(s_.hot, Kind::MouseLeave, point);
    s_.hot = now;
    Send(now, Kind::MouseEnter, point);
  }

  void Capture(CControlUI* control) {
    s_.captured = control;
    if (skinui::HostLink* host = s_.Host()) host->CaptureMouse(control != nullptr);
  }

 private:
  skinui::ManagerState& s_;
};

// The window's own keys, for what the focused control left: Tab and Shift+Tab move the
// focus, Enter presses the default button, Esc the cancel button (a disabled one refuses).
bool Navigate(skinui::ManagerState& s, UINT key, bool repeat) {
  switch (key) {
    case skinui::vk::kTab:
      s.UseKeyboard();
      s.MoveFocus(!s.shiftDown);
      return true;
    case skinui::vk::kReturn:
    case skinui::vk::kEscape: {
      CControlUI* button = s.MarkedControl(key == skinui::vk::kEscape);
      return button && !repeat && button->DoDefaultAction();
    }
    default:
      return false;
  }
}

}  // namespace

bool CPaintManagerUI::MessageHandler(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  skinui::ManagerState& s = *state_;
  Dispatcher dispatch(s);
  result = 0;
  s.SettleFocus();
  // Registered messages lie in 0xC000-0xFFFF; looking the name up registers it with the machine.
  if (message >= 0xC000 && message == skinui::DefaultActionMessage()) {
    CControlUI* control = s.access->Control(int(wParam));
    return control && control->DoDefaultAction();
  }
  switch (message) {
    case WM_PAINT:
      s.Render();
      if (skinui::HostLink* host = s.Host()) host->Present(s.canvas);
      return true;
    case WM_SIZE:
      s.client = SIZE{LOWORD(lParam), HIWORD(lParam)};
      s.RequestLayout();
      return false;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: {
      if (!s.root) return false;
      POINT point = PointOf(lParam);
      s.lastMouse = point;
      s.shiftDown = (wParam & kMouseShift) != 0;
      s.controlDown = (wParam & kMouseControl) != 0;
      s.UpdateLayout();
      dispatch.TrackHot(point);
      CControlUI* target = s.captured ? s.captured : s.hot;
      if (message == WM_MOUSEMOVE) {
        dispatch.Send(target, Kind::MouseMove, point);
      } else if (message == WM_LBUTTONUP) {
        dispatch.Capture(nullptr);
        dispatch.Send(target, Kind::ButtonUp, point);
      } else {
        s.SetFocus(s.hot && s.hot->TakesFocus() ? s.hot : nullptr);
        dispatch.Capture(s.hot);
        dispatch.Send(s.hot, message == WM_LBUTTONDOWN ? Kind::ButtonDown : Kind::DoubleClick, point);
      }
      return target != nullptr;
    }
    case WM_MOUSELEAVE:
      if (!s.captured) {
        dispatch.Send(s.hot, Kind::MouseLeave, s.lastMouse);
        s.hot = nullptr;
      }
      return false;
    case WM_MOUSEWHEEL: {
      POINT point = PointOf(lParam);
      if (skinui::HostLink* host = s.Host()) point = host->ScreenToClient(point);
      CControlUI* target = FindControl(point);
      dispatch.Send(target, Kind::Wheel, point, 0, short(HIWORD(wParam)));
      return target != nullptr;
    }
    case WM_KEYDOWN:
    case WM_KEYUP: {
      const UINT key = UINT(wParam);
      if (key == skinui::vk::kShift) s.shiftDown = message == WM_KEYDOWN;
      if (key == skinui::vk::kControl) s.controlDown = message == WM_KEYDOWN;
      if (message == WM_KEYUP) return dispatch.Send(s.focused, Kind::KeyUp, s.lastMouse, key) || s.focused != nullptr;
      const bool repeat = (lParam & kKeyWasDown) != 0;
      bool handled = dispatch.Send(s.focused, Kind::KeyDown, s.lastMouse, key, 0, repeat);
      // The edit box keeps its own keys; the window's keys are for what no control took.
      if (!handled && !s.controlDown) handled = Navigate(s, key, repeat);
      return handled || s.focused != nullptr;
    }
    case WM_GETOBJECT: {
      skinui::HostLink* host = s.Host();
      return host && host->ServeAccessible(s.access, wParam, lParam, result);
    }
    case WM_CHAR:
      dispatch.Send(s.focused, Kind::Char, s.lastMouse, UINT(wParam));
      return s.focused != nullptr;
    case WM_KILLFOCUS:
      dispatch.Capture(nullptr);
      s.shiftDown = s.controlDown = false;
      return false;
    default:
      return false;
  }
}
