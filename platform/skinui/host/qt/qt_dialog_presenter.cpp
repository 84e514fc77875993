/*
 * Shows Windows message boxes and folder choices as Qt dialogs and turns the answers back into
 * Windows values. Both entry points ask CanShow first and return 0 or a default FolderAnswer when
 * it refuses. ButtonsOf ties each Qt button to its Windows result code, and folder paths are
 * converted from Windows form to host form on the way in and back on the way out.
 */
#include "qt_dialog_presenter.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

#include "qt_application.h"
#include "win32/api.h"
#include "win32/ext/hostpath.h"

namespace skinui::qt {
namespace {

// WithoutDisplay is asked first, so no Qt application is made when there is no display to use.
bool CanShow() { return !WithoutDisplay() && EnsureApplication(); }

QString ToQString(const std::wstring& text) { return QString::fromStdWString(text); }

// The buttons of a message-box type with the result each gives; empty for a type not shown.
std::vector<std::pair<QMessageBox::StandardButton, int>> ButtonsOf(UINT type) {
  // The order within each list matters: ShowMessageBox finds the default button by its position.
  switch (type & MB_TYPEMASK) {
    case MB_OK: return {{QMessageBox::Ok, IDOK}};
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_YESNOCANCEL: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
      return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    default: return {};
  }
}

QMessageBox::Icon IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

}  // namespace

int QtDialogPresenter::ShowMessageBox(HWND, const std::wstring& text, const std::wstring& caption, UINT type) {
  auto buttons = ButtonsOf(type);
  if (buttons.empty() || !CanShow()) return 0;
  QMessageBox box(IconOf(type), ToQString(caption), ToQString(text));
  for (const auto& [button, id] : buttons) box.addButton(button);
  // The default-button bits count in steps of 0x100, so MB_DEFBUTTON2 gives index 1; an index past
  // the last button falls back to the first.
  size_t preferred = (type & MB_DEFMASK) >> 8;
  box.setDefaultButton(buttons[preferred < buttons.size() ? preferred : 0].first);
  if (type & (MB_TOPMOST | MB_SYSTEMMODAL)) box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
  // With no clicked button this is NoButton, which matches no entry in the list.
  QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
  for (const auto& [button, id] : buttons)
    if (button == clicked) return id;
  // Closed without a button: what Escape gives on Windows.
  for (const auto& [button, id] : buttons)
    if (id == IDCANCEL || id == IDNO) return id;
  // Types with neither Cancel nor No end here: MB_OK gives IDOK and MB_ABORTRETRYIGNORE gives
  // IDABORT.
  return buttons.front().second;
}

winlayer::ext::DialogPresenter::FolderAnswer QtDialogPresenter::ShowFolderDialog(HWND, const std::wstring& title,
                                                                                const std::wstring& initialFolder) {
  if (!CanShow()) return FolderAnswer{};
  QString start;
  // When the folder has no host path, start stays empty and Qt picks the starting folder.
  if (auto host = winlayer::HostPath(initialFolder)) start = QString::fromStdString(host->string());
  QString chosen = QFileDialog::getExistingDirectory(nullptr, ToQString(title), start);
  FolderAnswer answer;
  answer.shown = true;
  // An empty result means the user cancelled: the dialog was shown but nothing was chosen.
  if (chosen.isEmpty()) return answer;
  // A folder that cannot be expressed as a Windows path is reported like a cancel.
  if (auto windows = winlayer::WindowsPath(std::filesystem::path(chosen.toStdString()))) {
    answer.chosen = true;
    answer.folder = *windows;
  }
  return answer;
}

}  // namespace skinui::qt
