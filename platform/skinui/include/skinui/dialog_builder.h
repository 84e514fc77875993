// CDialogBuilder: builds a window's control tree from a skin file of the registered skin
// zip, and applies the skin's window settings (size, caption band, minimum size,
// transparency, fonts, scroll-bar style, focus mark) to the paint manager.
//
// Skin format (UTF-8 XML): root <window>, then <font>, <scrollbar> and <focus> settings and one
// control element. Elements: control, label, text, button, option, progress, edit,
// richedit, container, column (vertical layout), row (horizontal layout). The attributes
// are listed in the toolkit's README section.
#pragma once

#include <string>
#include <vector>

#include "win32/api.h"

class CControlUI;
class CPaintManagerUI;

class IDialogBuilderCallback {
 public:
  // Called for an element the toolkit does not know; returns the control to use, or null
  // to leave the element out.
  virtual CControlUI* CreateControl(LPCWSTR className) = 0;

 protected:
  ~IDialogBuilderCallback() = default;
};

class CDialogBuilder {
 public:
  // The root control of the skin, not yet attached (CPaintManagerUI::AttachDialog takes
  // it over); null when the file is missing or not a skin.
  CControlUI* Create(LPCWSTR skinFile, IDialogBuilderCallback* callback, CPaintManagerUI* manager);

  // What the last Create left out: unknown elements and attributes, malformed values.
  const std::vector<std::wstring>& Problems() const { return problems_; }

 private:
  std::vector<std::wstring> problems_;
};
