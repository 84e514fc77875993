/*
 * Process-wide helpers that bring the main window forward, test the user's interface language and
 * end the process.
 */
#include "framework/Tools.h"

#include <QMetaObject>
#include <QThread>
#include <cstdio>
#include <cstdlib>

#include "ApplicationImpl.h"
#include "MainWindow.h"
#include "win32/api.h"

namespace Tools {

void ActiveProcessMainWindow() {
  ApplicationImpl* app = RunningApplication();
  MainWindow* window = app ? app->Window() : nullptr;
  if (!window) return;
  // A widget may be used only on its own thread; from another one the call is queued and runs
  // later.
  if (QThread::currentThread() == window->thread())
    window->Activate();
  else
    QMetaObject::invokeMethod(window, [window] { window->Activate(); }, Qt::QueuedConnection);
}

bool os_is_ch_lang() {
  switch (GetUserDefaultUILanguage()) {
    case 1028:
    case 2052:
    case 3076:
    case 4100:
      return true;
    default:
      return false;
  }
}

void os_close_current_process() {
  // _Exit runs no destructors or exit handlers, so buffered output is flushed here.
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace Tools
