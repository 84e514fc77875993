// The message loop on Qt: Qt's event loop runs, and whenever the thread's message queue has
// something the queue is read and each message dispatched, until WM_QUIT.
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>

#include "qt_application.h"
#include "skinui/paint_manager.h"
#include "win32/ext/hostwindow.h"

namespace {

// How often the queue is read when the layer gives no descriptor to wait on.
constexpr int kPollMilliseconds = 10;

}  // namespace

void CPaintManagerUI::MessageLoop() {
  if (!skinui::qt::EnsureApplication()) return;
  QEventLoop loop;
  auto drain = [&loop] {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        loop.exit(int(msg.wParam));
        return;
      }
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  };
  int fd = winlayer::ext::QueueWakeFd();
  std::unique_ptr<QSocketNotifier> wake;
  QTimer poll;
  if (fd >= 0) {
    wake = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(wake.get(), &QSocketNotifier::activated, drain);
  } else {
    QObject::connect(&poll, &QTimer::timeout, drain);
    poll.start(kPollMilliseconds);
  }
  QTimer::singleShot(0, &loop, drain);
  loop.exec();
}
