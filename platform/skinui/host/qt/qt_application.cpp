#include "qt_application.h"

#include <QApplication>

#include <cstdlib>

#include "qt_dialog_presenter.h"
#include "win32/ext/hostwindow.h"

namespace skinui::qt {
namespace {

int g_argc = 1;
char g_program[] = "skinui";
char* g_argv[] = {g_program, nullptr};

bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

}  // namespace

bool EnsureApplication() {
  static QtDialogPresenter presenter;
  if (!QCoreApplication::instance()) {
    if (!std::getenv("QT_QPA_PLATFORM") && !HasDisplay()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Lives as long as the process: tearing it down at exit would delete windows after the
    // layer's window directory and the toolkit's registries are gone.
    new QApplication(g_argc, g_argv);
    if (!IsHeadless()) winlayer::ext::SetDialogPresenter(&presenter);
  }
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

bool IsHeadless() {
  QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

}  // namespace skinui::qt
