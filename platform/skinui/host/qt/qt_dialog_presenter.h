// Message boxes and the folder dialog shown as Qt dialogs while a display is there; without
// one the layer answers them from its script.
#pragma once

#include "win32/ext/hostwindow.h"

namespace skinui::qt {

class QtDialogPresenter final : public winlayer::ext::DialogPresenter {
 public:
  int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) override;
  FolderAnswer ShowFolderDialog(HWND owner, const std::wstring& title, const std::wstring& initialFolder) override;
};

}  // namespace skinui::qt
