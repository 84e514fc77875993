// The control commands are there for tests only: a client started without
// CORVEXA_TEST_CONTROL=1 leaves command files alone.
#include <gtest/gtest.h>

#include <filesystem>

#include "ClientMachine.h"

namespace fs = std::filesystem;

namespace {

int pendingCommands(const fs::path& folder) {
  int count = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) count += entry.path().extension() == ".cmd" ? 1 : 0;
  return count;
}

}  // namespace

TEST(Control, OnlyAClientStartedForTestsRunsCommands) {
  ClientMachine machine;
  machine.testControl = false;
  auto plain = machine.start(1);
  ASSERT_TRUE(machine.waitUntilRunning(plain->pid()));
  machine.commandNoAnswer(plain->pid(), "crash abrt");
  machine.commandNoAnswer(plain->pid(), "log 200 copied by the control");

  // A copy of another session with the control on answers; by then the plain copy has had
  // as long to see its commands.
  machine.testControl = true;
  auto tested = machine.start(2);
  ASSERT_TRUE(machine.waitUntilRunning(tested->pid()));
  ASSERT_TRUE(machine.command(tested->pid(), "stylesheet", "stylesheet"));

  EXPECT_TRUE(plain->running());
  EXPECT_FALSE(machine.hasLine(plain->pid(), "control: "));
  EXPECT_FALSE(machine.hasLine(plain->pid(), "copied by the control"));
  EXPECT_EQ(pendingCommands(machine.data() / "control" / std::to_string(plain->pid())), 2);
}
