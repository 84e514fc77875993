#include "qt_application.h"

#include <QApplication>

#include <cstdlib>
#include <string_view>

#include "qt_dialog_presenter.h"

namespace skinui::qt {
namespace {

int g_argc = 1;
char g_program[] = "skinui";
char* g_argv[] = {g_program, nullptr};

bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// The program's dialogs go through Qt from start-up on, so a message box shown before any
// window (a refused start) is a real one too. The layer keeps the presenter in a
// constant-initialised atomic, which makes installing it during static initialisation safe.
QtDialogPresenter g_presenter;
const bool g_presenterInstalled = (winlayer::ext::SetDialogPresenter(&g_presenter), true);

}  // namespace

bool WithoutDisplay() {
  if (QCoreApplication::instance()) return IsHeadless();
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform) return std::string_view(platform) == "offscreen" || std::string_view(platform) == "minimal";
  return !HasDisplay();
}

bool EnsureApplication() {
  if (!QCoreApplication::instance()) {
    if (!std::getenv("QT_QPA_PLATFORM") && !HasDisplay()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Lives as long as the process: tearing it down at exit would delete windows after the
    // layer's window directory and the toolkit's registries are gone.
    new QApplication(g_argc, g_argv);
  }
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

bool IsHeadless() {
  QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

}  // namespace skinui::qt
