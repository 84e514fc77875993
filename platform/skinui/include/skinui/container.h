// CContainerUI: a control that owns child controls. It places each child over its whole
// area (inside the child's padding), one on top of another; floating children go to their
// position. Layout subclasses place children one after another instead.
#pragma once

#include <memory>
#include <vector>

#include "skinui/control.h"

class CContainerUI : public CControlUI {
 public:
  LPCWSTR GetClass() const override;

  // Takes ownership; false for null.
  bool Add(CControlUI* child);

  void Attach(CPaintManagerUI* manager, CControlUI* parent) override;
  void Place(const RECT& rect) override;
  CControlUI* ControlAt(POINT point) override;
  CControlUI* ControlNamed(std::wstring_view name) override;
  void Draw(skinui::Canvas& canvas) override;
  size_t ChildCount() const override;
  CControlUI* ChildAt(size_t index) const override;

 protected:
  // The rectangle of a floating child, at its position in this container.
  RECT FloatingRect(const CControlUI& child) const;
  const std::vector<std::unique_ptr<CControlUI>>& Children() const { return children_; }

 private:
  std::vector<std::unique_ptr<CControlUI>> children_;
};
