/*
 * Turns SIGTERM and SIGINT into a callback outside signal context, by way of a process-wide pipe
 * that outlives the object.
 */
#include "QuitSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

// A handler may call only async-signal-safe functions; write is one, Qt calls are not.
void OnSignal(int signal) {
  char byte = static_cast<char>(signal);
  [[maybe_unused]] ssize_t written = ::write(g_pipe[1], &byte, 1);
}

void Install(void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace

QuitSignals::QuitSignals(std::function<void()> onQuit) : onQuit_(std::move(onQuit)) {
  // A later object reuses the pipe; if making it fails, the signal handling stays as it was.
  if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Drain(); });
  Install(OnSignal);
}

QuitSignals::~QuitSignals() { Install(SIG_DFL); }

void QuitSignals::Drain() {
  // Reads until the pipe is empty, so several waiting signals give one callback.
  char bytes[16];
  bool any = false;
  while (::read(g_pipe[0], bytes, sizeof bytes) > 0) any = true;
  if (any && onQuit_) onQuit_();
}
