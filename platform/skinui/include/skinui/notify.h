// Control notifications and their receivers.
//
// Types sent: "click" (a button or option was clicked; an option sends it before its
// selection toggles), "selectchanged" (an option's selection changed, by a click or from
// code with notification requested), "textchanged" (an edit's text was typed),
// "setfocus" and "killfocus".
#pragma once

#include <string>

#include "win32/api.h"

class CControlUI;

struct TNotifyUI {
  std::wstring type;
  CControlUI* sender = nullptr;
  DWORD timestamp = 0;  // GetTickCount at sending
  POINT mouse{};        // cursor in client coordinates at sending
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

class INotifyUI {
 public:
  virtual void Notify(TNotifyUI& msg) = 0;

 protected:
  ~INotifyUI() = default;
};
