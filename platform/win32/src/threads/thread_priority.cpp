#include "threads/thread_priority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include "win32/threads.h"

namespace winlayer {
namespace {

// Offset from the process's own nice value, so a program started with `nice` keeps it.
int NiceOffset(int priority) {
  switch (priority) {
    case THREAD_PRIORITY_IDLE: return 19;
    case THREAD_PRIORITY_LOWEST: return 10;
    case THREAD_PRIORITY_BELOW_NORMAL: return 5;
    case THREAD_PRIORITY_ABOVE_NORMAL: return -5;
    case THREAD_PRIORITY_HIGHEST: return -10;
    case THREAD_PRIORITY_TIME_CRITICAL: return -20;
    default: return 0;
  }
}

}  // namespace

void ApplyHostPriority(pid_t hostTid, int priority) {
  if (hostTid == 0) return;
  static const int base = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
  int nice = std::clamp(base + NiceOffset(priority), -20, 19);
  // On Linux a thread id names one thread for PRIO_PROCESS.
  setpriority(PRIO_PROCESS, static_cast<id_t>(hostTid), nice);
}

}  // namespace winlayer
