// Whatever arrives on the first copy's socket (nothing, a megabyte, bytes that are no UTF-8,
// a message in pieces), the first copy acts only on the exact message and keeps running and
// serving the starts that follow.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ClientMachine.h"

namespace fs = std::filesystem;

namespace {

// The first copy's listening socket in the copies' temporary folder.
fs::path serverSocket(const ClientMachine& machine) {
  for (const auto& entry : fs::directory_iterator(machine.temp()))
    if (entry.is_socket() && entry.path().filename().string().starts_with("qtsingleapp-")) return entry.path();
  return {};
}

// Connects, writes the pieces with a pause between them, and hangs up.
bool sendRaw(const fs::path& socketPath, const std::vector<std::string>& pieces) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (fd >= 0) ::close(fd);
    return false;
  }
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const char* data = pieces[i].data();
    size_t left = pieces[i].size();
    while (left > 0) {
      ssize_t sent = ::send(fd, data, left, MSG_NOSIGNAL);
      if (sent <= 0) break;  // the first copy hung up after reading what it wanted
      data += sent;
      left -= static_cast<size_t>(sent);
    }
  }
  ::close(fd);
  return true;
}

struct Hostile {
  const char* name;
  std::vector<std::string> pieces;
  enum { kIgnored, kRaises, kEither } effect;  // on the first copy's window
};

}  // namespace

TEST(ForwardedMessages, HostileOnesLeaveTheFirstCopyServing) {
  ClientMachine machine;
  auto first = machine.start();
  ASSERT_TRUE(machine.waitUntilRunning(first->pid()));
  const fs::path socket = serverSocket(machine);
  ASSERT_FALSE(socket.empty());

  // A message in pieces is cut at what has arrived when the first copy reads: on a busy
  // machine the pieces may already be together.
  const Hostile cases[] = {
      {"whole", {"raise_window_noop"}, Hostile::kRaises},
      {"empty", {}, Hostile::kIgnored},
      {"1 MiB", {std::string(1 << 20, 'x')}, Hostile::kIgnored},
      {"invalid UTF-8", {"\xff\xfe\xc3(\xed\xa0\x80"}, Hostile::kIgnored},
      {"split", {"raise_", "window_noop"}, Hostile::kEither},
  };
  for (const Hostile& hostile : cases) {
    SCOPED_TRACE(hostile.name);
    // Counted before sending: the first copy may act on the message at once.
    const int raised = machine.count(first->pid(), "main window raised");
    ASSERT_TRUE(sendRaw(socket, hostile.pieces));
    auto later = machine.start();
    ASSERT_TRUE(later->waitForExit());
    EXPECT_EQ(later->exitCode(), 0);
    // Connections are served one after the other, so the raw message's effect is in the
    // log before the later copy's raise.
    const int expected = raised + (hostile.effect == Hostile::kRaises ? 2 : 1);
    EXPECT_TRUE(waitUntil([&] { return machine.count(first->pid(), "main window raised") >= expected; }));
    if (hostile.effect != Hostile::kEither) {
      EXPECT_EQ(machine.count(first->pid(), "main window raised"), expected);
    }
    EXPECT_TRUE(first->running());
  }
}
