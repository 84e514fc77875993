// A window's controls as screen readers see them: a flat list of the controls a screen
// reader is told of, in tree order, numbered from 1 (0 is the window itself). The numbers
// stay as they are for the window's life, whatever shows. Hosts keep the tree through a
// shared pointer, as their accessible objects may outlive the window's paint manager; once
// the manager is gone every question finds nothing.
#pragma once

#include <optional>
#include <vector>

#include "access/access_item.h"
#include "win32/api.h"

class CControlUI;
class CPaintManagerUI;

namespace skinui {

// The registered message by which a default action reaches the window's thread (wParam:
// the child); 0 when it cannot be registered (the action then runs at once).
UINT DefaultActionMessage();

class AccessTree {
 public:
  explicit AccessTree(CPaintManagerUI& manager) : manager_(&manager) {}
  // The manager is going away.
  void Forget() { manager_ = nullptr; }

  HWND Window() const;
  int Count() const;
  std::optional<AccessItem> Item(int child) const;
  CControlUI* Control(int child) const;
  // The child that has the keyboard focus; 0 when none.
  int Focused() const;
  // The shown child at a point in client coordinates; 0 when the point is on none.
  int At(POINT point) const;
  // Gives the child the keyboard focus; false when it cannot take it.
  bool Focus(int child);
  // Performs the child's default action soon (a posted message, so a client's call returns
  // before any box the action opens); false when it has none now.
  bool DoDefaultAction(int child);

  // The number of a control in its window's tree; 0 when screen readers are not told of it.
  static int ChildOf(const CControlUI& control);
  // Tells the host of the control's window that the control changed.
  static void Announce(const CControlUI& control, AccessEvent event);
  // As Announce for the control and every control below it that a screen reader is told of
  // and whose own visibility lets it show or hide with it.
  static void AnnounceShown(const CControlUI& control, bool shown);

 private:
  std::vector<CControlUI*> Children() const;

  CPaintManagerUI* manager_;
};

}  // namespace skinui
