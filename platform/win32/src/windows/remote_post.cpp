/*
 * Carries a posted message as one fixed-size datagram from PostToRemoteWindow in the sending
 * process to Receive, which loops on a detached thread in the owning one. Both ends build the
 * socket name with Address, so the process key in the window's entry is enough to find the
 * receiver. Deliver looks the window up again on arrival and drops the message if the window or
 * its queue has gone; no reply goes back.
 */
#include "windows/remote_post.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "messages/message_queue.h"
#include "windows/window_table.h"
#include "win32/errors.h"

namespace winlayer {
namespace {

// Both processes must agree on this layout. The reserved word fills the gap after message, so the
// fields take 8 + 4 + 4 + 8 + 8 = 32 bytes with no hidden padding.
struct Wire {
  uint64_t hwnd;
  uint32_t message;
  uint32_t reserved;
  uint64_t wParam;
  int64_t lParam;
};

socklen_t Address(const ProcessKey& process, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  // Abstract namespace: a leading zero byte, no file, gone with the socket. A process has
  // one receiver whatever machine root its windows are listed under.
  int length = std::snprintf(address->sun_path + 1, sizeof address->sun_path - 1, "winlayer-post/%d-%llu",
                             static_cast<int>(process.pid), static_cast<unsigned long long>(process.start));
  // The length stops at the last character, since every counted byte is part of an abstract name,
  // trailing zeros included.
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(length));
}

void Deliver(const Wire& wire) {
  HWND hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(wire.hwnd));
  auto window = FindLocalWindow(hwnd);
  if (!window) return;
  if (auto queue = QueueOfThread(window->ThreadId()))
    queue->Post(hwnd, wire.message, static_cast<WPARAM>(wire.wParam), static_cast<LPARAM>(wire.lParam));
}

void Receive(int fd) {
  for (;;) {
    Wire wire;
    ssize_t count = recv(fd, &wire, sizeof wire, 0);
    // A datagram of any other size is skipped, and an interrupted call is retried; other errors
    // end the thread.
    if (count == static_cast<ssize_t>(sizeof wire))
      Deliver(wire);
    else if (count < 0 && errno != EINTR)
      return;
  }
}

}  // namespace

bool StartMessageReceiver() {
  // One attempt per process: if it fails, later calls return false without trying again.
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] {
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_un address;
    socklen_t length = Address(SelfProcessKey(), &address);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
      close(fd);
      return;
    }
    std::thread(Receive, fd).detach();
    started = true;
  });
  return started;
}

DWORD PostToRemoteWindow(const WindowEntry& entry, UINT message, WPARAM wParam, LPARAM lParam) {
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return ERROR_NOT_ENOUGH_MEMORY;
  sockaddr_un address;
  socklen_t length = Address(entry.process, &address);
  Wire wire{reinterpret_cast<uintptr_t>(entry.hwnd), message, 0, wParam, static_cast<int64_t>(lParam)};
  ssize_t sent;
  do sent = sendto(fd, &wire, sizeof wire, 0, reinterpret_cast<sockaddr*>(&address), length);
  while (sent < 0 && errno == EINTR);
  close(fd);
  // Success means the receiver's socket took the datagram, not that the window was still there to
  // get it.
  return sent == static_cast<ssize_t>(sizeof wire) ? ERROR_SUCCESS : ERROR_INVALID_WINDOW_HANDLE;
}

}  // namespace winlayer
