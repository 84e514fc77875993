// One copy per logon session: later copies forward "raise_window_noop" to the first one.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "ClientMachine.h"

namespace fs = std::filesystem;

namespace {

// Marks a copy that became the first one: a first copy logs it once, a copy that only forwards
// never does. One check below compares it with the whole text of a line, so it has to match
// exactly, version included.
const QString kInited = "Application inited 2.25.0.337";

}  // namespace

TEST(SingleInstance, SecondStartForwardsAndEndsWhileTheFirstRaisesItsWindow) {
  ClientMachine machine;
  auto first = machine.start();
  ASSERT_TRUE(machine.waitUntilRunning(first->pid()));
  // Establishes that nothing was raised before the second start, so the line awaited below can
  // only be due to the forwarded message.
  EXPECT_FALSE(machine.hasLine(first->pid(), "main window raised"));

  auto second = machine.start();
  ASSERT_TRUE(second->waitForExit());
  EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second->exitCode(), 0);
  // Waited for, since the second copy may be gone before the first has acted on its message.
  EXPECT_TRUE(machine.waitForLine(first->pid(), "main window raised"));
  // The forwarding copy ends without writing a single log line.
  EXPECT_TRUE(machine.log(second->pid()).empty());

  EXPECT_EQ(machine.count(first->pid(), kInited), 1);
  // Other lines pass by the first half of the condition, so only the start-up line is held to
  // level 300.
  for (const LogLine& line : machine.log(first->pid()))
    EXPECT_TRUE(line.text != kInited || line.level == 300);
  EXPECT_TRUE(first->running());
}

TEST(SingleInstance, OfTwoSimultaneousStartsExactlyOneIsTheFirstCopy) {
  ClientMachine machine;
  // All rounds share one machine, so each also starts amid whatever the previous one left in the
  // temporary folder. Repeating gives the race many different timings.
  for (int attempt = 0; attempt < 50; ++attempt) {
    SCOPED_TRACE(attempt);
    auto a = machine.start();
    auto b = machine.start();
    ASSERT_TRUE(waitUntil([&] { return !a->running() || !b->running(); }));
    // At least one copy has ended by now. If a still runs, b is the one that forwarded; otherwise
    // b is taken as the first copy.
    ClientProcess& later = a->running() ? *b : *a;
    ClientProcess& first = a->running() ? *a : *b;
    EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.exitCode(), 0);
    // The loser can end while the winner is still starting, so the signal waits until the event
    // loop runs. The winner must then be gone before the next round, or both new copies would
    // forward to it.
    ASSERT_TRUE(machine.waitUntilRunning(first.pid()));
    first.terminate();
    ASSERT_TRUE(first.waitForExit());
    EXPECT_EQ(machine.count(first.pid(), kInited), 1);
    EXPECT_EQ(machine.count(later.pid(), kInited), 0);
  }
}

TEST(SingleInstance, AfterTheFirstCopyIsKilledTheNextStartIsTheFirstCopy) {
  ClientMachine machine;
  auto killed = machine.start();
  ASSERT_TRUE(machine.waitUntilRunning(killed->pid()));
  // Unlike a copy asked to quit, a killed one gets no chance to tidy up, so the next start has to
  // cope with a lock file and socket that may still be there.
  killed->kill();
  ASSERT_TRUE(killed->waitForExit());

  auto next = machine.start();
  ASSERT_TRUE(machine.waitUntilRunning(next->pid()));
  EXPECT_TRUE(next->running());
  // And it receives what later copies forward.
  auto later = machine.start();
  ASSERT_TRUE(later->waitForExit());
  EXPECT_EQ(later->exitCode(), 0);
  EXPECT_TRUE(machine.waitForLine(next->pid(), "main window raised"));
}

TEST(SingleInstance, ALockFileThatWillNotOpenDoesNotStopTheStart) {
  ClientMachine machine;
  auto earlier = machine.start();
  ASSERT_TRUE(machine.waitUntilRunning(earlier->pid()));
  earlier->terminate();
  ASSERT_TRUE(earlier->waitForExit());
  // A folder in place of the lock file the earlier copy left, as for one of another account.
  fs::path lockFile;
  // Found by its ending, because the rest of the name is not known here. The assertion below stops
  // the test if an earlier run left no such file.
  for (const auto& entry : fs::directory_iterator(machine.temp()))
    if (entry.path().filename().string().ends_with("-lockfile")) lockFile = entry.path();
  ASSERT_FALSE(lockFile.empty());
  // The folder needs the very same name, so the file has to go first. A folder cannot be opened
  // for writing as a file, which makes taking the lock fail.
  fs::remove(lockFile);
  fs::create_directory(lockFile);

  auto next = machine.start();
  ASSERT_TRUE(machine.waitUntilRunning(next->pid()));
  EXPECT_EQ(machine.count(next->pid(), kInited), 1);
  EXPECT_TRUE(next->running());
}

TEST(SingleInstance, CopiesInDifferentSessionsBothRun) {
  ClientMachine machine;
  // Both copies use the same temporary and data folders, so the session number is all that keeps
  // them apart. The second is started without waiting for the first.
  auto one = machine.start(1);
  auto two = machine.start(2);
  ASSERT_TRUE(machine.waitUntilRunning(one->pid()));
  ASSERT_TRUE(machine.waitUntilRunning(two->pid()));
  EXPECT_EQ(machine.count(one->pid(), kInited), 1);
  EXPECT_EQ(machine.count(two->pid(), kInited), 1);
  EXPECT_TRUE(one->running());
  EXPECT_TRUE(two->running());
}

TEST(Shutdown, ClosingTheWindowKeepsRunningQuitEndsWithTheLogBackup) {
  ClientMachine machine;
  auto client = machine.start();
  ASSERT_TRUE(machine.waitUntilRunning(client->pid()));
  ASSERT_TRUE(machine.command(client->pid(), "close", "window closed"));
  // Still serving commands after its last window closed.
  ASSERT_TRUE(machine.command(client->pid(), "stylesheet", "stylesheet"));
  EXPECT_TRUE(client->running());

  // The copy is on its way out after this command, so its exit is awaited instead of an answer.
  machine.commandNoAnswer(client->pid(), "quit");
  ASSERT_TRUE(client->waitForExit());
  EXPECT_EQ(client->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(client->exitCode(), 0);
  EXPECT_TRUE(machine.hasLine(client->pid(), "quit requested from the window"));
  auto reports = machine.reports(client->pid());
  // back() needs at least one report. Looking at the last one also checks the order: nothing may
  // be reported after the log backup.
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back()["name"].toString(), "BackupLocalLog");
  EXPECT_EQ(reports.back()["flag"].toBool(), true);
}

TEST(Shutdown, SigtermAndSigintQuitWithTheLogBackup) {
  for (bool interrupt : {false, true}) {
    SCOPED_TRACE(interrupt ? "SIGINT" : "SIGTERM");
    ClientMachine machine;
    auto client = machine.start();
    ASSERT_TRUE(machine.waitUntilRunning(client->pid()));
    // ClientProcess offers SIGTERM only, so SIGINT is sent straight to the pid.
    if (interrupt)
      ::kill(static_cast<pid_t>(client->pid()), SIGINT);
    else
      client->terminate();
    ASSERT_TRUE(client->waitForExit());
    EXPECT_EQ(client->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client->exitCode(), 0);
    EXPECT_TRUE(machine.hasLine(client->pid(), "quit requested by signal"));
    // Counted over all reports, so a backup made twice on the way out fails as well as one left
    // out.
    int backups = 0;
    for (const QJsonObject& entry : machine.reports(client->pid()))
      if (entry["name"] == "BackupLocalLog" && entry["flag"] == true) ++backups;
    EXPECT_EQ(backups, 1);
  }
}
