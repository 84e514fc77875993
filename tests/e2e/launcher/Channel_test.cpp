// The single-instance channel between this user's copies in one logon session only: a server
// or client of another session (a program that took the socket's name, or one that connects
// to it) gets no message and delivers none, and the socket is the user's alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <filesystem>

#include "ClientMachine.h"

namespace fs = std::filesystem;

namespace {

// The socket the first copy listens on, in the copies' temporary folder.
fs::path socketOf(const ClientMachine& machine) {
  for (const auto& entry : fs::directory_iterator(machine.temp()))
    if (entry.path().filename().string().starts_with("qtsingleapp-") && fs::is_socket(entry.symlink_status()))
      return entry.path();
  return {};
}

// channel_peer run in the given logon session of the machine.
class ChannelPeer {
 public:
  ChannelPeer(const ClientMachine& machine, int session, const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WINLAYER_ROOT", QString::fromStdString(machine.root().string()));
    environment.insert("WINLAYER_SESSION_ID", QString::number(session));
    process.setProcessEnvironment(environment);
    process.start(CHANNEL_PEER, arguments);
    process.waitForStarted(30000);
  }
  ~ChannelPeer() {
    process.kill();
    process.waitForFinished(30000);
  }
  // The next line it prints.
  QString line() {
    waitUntil([&] { return process.canReadLine() || process.state() == QProcess::NotRunning; });
    return QString::fromUtf8(process.readLine()).trimmed();
  }

 private:
  QProcess process;
};

QString text(const fs::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

TEST(Channel, AServerOfAnotherSessionUnderTheNameGetsNoMessage) {
  ClientMachine machine;
  auto first = machine.start();
  ASSERT_TRUE(machine.waitUntilRunning(first->pid()));
  const fs::path socket = socketOf(machine);
  ASSERT_FALSE(socket.empty());
  // A program of session 2 puts its own server in the first copy's place.
  const fs::path received = machine.root() / "received.txt";
  ChannelPeer squatter(machine, 2, {"listen", text(socket), text(received)});
  ASSERT_EQ(squatter.line(), "listening");

  auto second = machine.start();
  ASSERT_TRUE(second->waitForExit());
  EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second->exitCode(), 0);
  const QString warnings = second->errorOutput();
  EXPECT_TRUE(warnings.contains("QtLocalPeer: no message sent") && warnings.contains("logon session 2, not 1"))
      << warnings.toStdString();
  // The stranger notes each connection once it has ended, with what came through it.
  QByteArray noted;
  ASSERT_TRUE(waitUntil([&] {
    QFile bytes(text(received));
    noted = bytes.open(QIODevice::ReadOnly) ? bytes.readAll() : QByteArray();
    return noted.contains('\n');
  }));
  EXPECT_EQ(noted.trimmed(), QByteArray()) << "the stranger received a message";
  EXPECT_FALSE(machine.hasLine(first->pid(), "main window raised"));
  EXPECT_TRUE(first->running());
}

TEST(Channel, OnlyClientsOfTheSameSessionAreServed) {
  struct Case {
    int session;
    const char* answer;
    bool raised;
  };
  for (const Case& c : {Case{2, "dropped", false}, Case{1, "ack", true}}) {
    SCOPED_TRACE(c.session);
    ClientMachine machine;
    auto first = machine.start();
    ASSERT_TRUE(machine.waitUntilRunning(first->pid()));
    const fs::path socket = socketOf(machine);
    ASSERT_FALSE(socket.empty());
    ChannelPeer client(machine, c.session, {"send", text(socket), "raise_window_noop"});
    EXPECT_EQ(client.line(), c.answer);
    if (c.raised) {
      EXPECT_TRUE(machine.waitForLine(first->pid(), "main window raised"));
    } else {
      // A command answered by the GUI thread comes after the connection was handled.
      ASSERT_TRUE(machine.command(first->pid(), "stylesheet", "stylesheet"));
      EXPECT_FALSE(machine.hasLine(first->pid(), "main window raised"));
      EXPECT_TRUE(first->errorOutput().contains("QtLocalPeer: connection refused")) << first->errorOutput().toStdString();
    }
    EXPECT_TRUE(first->running());
  }
}

TEST(Channel, TheSocketIsTheUsersAlone) {
  ClientMachine machine;
  auto first = machine.start();
  ASSERT_TRUE(machine.waitUntilRunning(first->pid()));
  const fs::path socket = socketOf(machine);
  ASSERT_FALSE(socket.empty());
  struct stat info = {};
  ASSERT_EQ(::lstat(socket.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, ::geteuid());
  EXPECT_EQ(info.st_mode & 077, 0u) << std::oct << info.st_mode;
}
