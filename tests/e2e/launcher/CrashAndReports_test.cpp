// Crash capture, the crash test, report forwarding to the reporter plug-in and the start-up
// clean-up of the stores and the work folder.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <filesystem>
#include <fstream>

#include "ClientMachine.h"

namespace fs = std::filesystem;

namespace {

// Filters the reports of one copy by their "name" field, keeping their order. Entries are selected
// by pid, so copies started earlier on the same machine do not add to the result. The vector is
// empty when nothing matches, so check its size before indexing.
std::vector<QJsonObject> calls(const ClientMachine& machine, qint64 pid, const QString& name) {
  std::vector<QJsonObject> found;
  for (const QJsonObject& entry : machine.reports(pid))
    if (entry["name"] == name) found.push_back(entry);
  return found;
}

// Counts over the whole machine, not per copy, so dumps of successive starts add up. With the
// error code a dump folder that does not exist gives 0 instead of an exception.
int dumpCount(const ClientMachine& machine) {
  std::error_code ec;
  int n = 0;
  for (auto& entry : fs::directory_iterator(machine.data() / "dumps", ec)) n += entry.path().extension() == ".dmp";
  return n;
}

}  // namespace

TEST(CrashTest, TwoStartsEndByTheForcedFaultAndTheThirdRunsOn) {
  ClientMachine machine;
  // Store 0 holds both the switch ([TestCrash]) and the number of crashes still to come
  // ([TestCrashCrash]). With 2 the first start leaves 1, the second leaves 0, and the third finds
  // nothing left to do.
  machine.writeStore(0, "[TestCrash]\nCorvexa=1\n[TestCrashCrash]\nCorvexa=2\n");
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    auto client = machine.start();
    // No command is sent here: the copy has to end by itself.
    ASSERT_TRUE(client->waitForExit());
    EXPECT_EQ(client->exitStatus(), QProcess::CrashExit);
    // The lower bound, with the log line checked next, tells the forced fault from a copy that
    // falls over while still starting: the event loop must have been reached first.
    EXPECT_GE(client->elapsedMs(), 900);
    EXPECT_TRUE(machine.hasLine(client->pid(), "event loop running"));
    // 2 - start is 1 after the first run and 0 after the second. A missing key gives an empty
    // optional, which fails the comparison too.
    EXPECT_EQ(machine.store(0, "TestCrashCrash", "Corvexa"), std::to_string(2 - start));
    EXPECT_EQ(machine.store(1, "MainCrash", "Status"), "1");
    EXPECT_EQ(machine.store(1, "MainCrash", "ProName"), "Corvexa");
    // Both starts share one machine, so the first dump is still there after the second crash: 1,
    // then 2.
    EXPECT_EQ(dumpCount(machine), start);

    auto reports = calls(machine, client->pid(), "ReportEvent");
    // An assertion, not an expectation, because the lines below index the first report.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["event"].toString(), "DM1002");
    EXPECT_EQ(reports[0]["json"].toString(), R"({"description":"Corvexa"})");
    EXPECT_EQ(reports[0]["type"].toInt(), 1);
    EXPECT_EQ(reports[0]["flag"].toBool(), false);
    // Unflagged events carry the wall clock.
    EXPECT_LT(std::abs(reports[0]["time"].toDouble() - QDateTime::currentMSecsSinceEpoch()), 3600e3);
  }
  // Directory order is unspecified, but both dumps come from the forced fault, so whichever is
  // found first must name the same signal.
  std::ifstream dump(fs::directory_iterator(machine.data() / "dumps")->path());
  std::string text((std::istreambuf_iterator<char>(dump)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("signal: 8 SIGFPE"), std::string::npos);

  auto third = machine.start();
  ASSERT_TRUE(machine.waitUntilRunning(third->pid()));
  // waitUntil gives false when time runs out, so this passes only if the copy stayed up for the
  // full 2500 ms, well past the 900 ms the crashing starts are held to.
  EXPECT_FALSE(waitUntil([&] { return !third->running(); }, 2500));
  EXPECT_EQ(machine.store(0, "TestCrashCrash", "Corvexa"), "0");
}

// Every fatal signal is captured: a dump naming it, the crash recorded, the report sent, and
// the process ends by that signal.
TEST(CrashCapture, EveryFatalSignalIsRecordedAndReported) {
  const std::pair<const char*, const char*> kinds[] = {
      {"segv", "signal: 11 SIGSEGV"}, {"ill", "signal: 4 SIGILL"}, {"abrt", "signal: 6 SIGABRT"},
      {"bus", "signal: 7 SIGBUS"}};
  // Each signal gets a machine of its own, so the single dump found below can only belong to the
  // signal under test.
  for (const auto& [kind, heading] : kinds) {
    SCOPED_TRACE(kind);
    ClientMachine machine;
    auto client = machine.start();
    ASSERT_TRUE(machine.waitUntilRunning(client->pid()));
    // No answer is awaited, since the copy dies while carrying out the command.
    machine.commandNoAnswer(client->pid(), QString("crash ") + kind);
    ASSERT_TRUE(client->waitForExit());
    EXPECT_EQ(client->exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(machine.store(1, "MainCrash", "Status"), "1");
    // Must hold before going on: the next line dereferences the first entry of the folder.
    ASSERT_EQ(dumpCount(machine), 1);
    std::ifstream dump(fs::directory_iterator(machine.data() / "dumps")->path());
    std::string text((std::istreambuf_iterator<char>(dump)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(heading), std::string::npos);
    EXPECT_NE(text.find("backtrace:"), std::string::npos);
    EXPECT_EQ(calls(machine, client->pid(), "ReportEvent").size(), 1u);
  }
}

// A link planted in the dump folder's place, to a folder or to nowhere, is removed, not
// written through: the dump lands in a folder of its own and nothing appears where the link
// pointed.
TEST(CrashCapture, ALinkInTheDumpFolderPlaceIsRemovedNotUsed) {
  // The link is in place before the client starts, so the client meets it both at start-up and
  // when it writes the dump.
  for (bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "dangling" : "to a folder");
    ClientMachine machine;
    const fs::path outside = machine.root() / "outside";
    // In the dangling case the target is left out. Creating the link works all the same, as a
    // symbolic link does not need its target to exist.
    if (!dangling) fs::create_directories(outside);
    // The client has not run yet, so the data folder that is to hold the link has to be made here.
    fs::create_directories(machine.data());
    fs::create_directory_symlink(outside, machine.data() / "dumps");
    auto client = machine.start();
    ASSERT_TRUE(machine.waitUntilRunning(client->pid()));
    machine.commandNoAnswer(client->pid(), "crash segv");
    ASSERT_TRUE(client->waitForExit());
    EXPECT_EQ(client->exitStatus(), QProcess::CrashExit);
    // is_symlink looks at the entry itself. The dump count alone would not do, because iterating
    // the folder follows a link and would also find a dump written through it.
    EXPECT_FALSE(fs::is_symlink(machine.data() / "dumps"));
    EXPECT_EQ(dumpCount(machine), 1);
    // A dangling target must not have been created, and an existing one must still be empty.
    EXPECT_TRUE(dangling ? !fs::exists(outside) : fs::is_empty(outside));
    EXPECT_EQ(calls(machine, client->pid(), "ReportEvent").size(), 1u);
  }
}

TEST(CrashTest, NegativeCounterIsResetOnTheFirstTick) {
  ClientMachine machine;
  machine.writeStore(0, "[TestCrash]\nCorvexa=1\n[TestCrashCrash]\nCorvexa=-3\n");
  auto client = machine.start();
  // Polled, because the reset happens some time after the start. The counter goes from -3 to 0
  // rather than further down, and the copy does not crash although the switch is on.
  ASSERT_TRUE(waitUntil([&] { return machine.store(0, "TestCrashCrash", "Corvexa") == "0"; }));
  EXPECT_TRUE(client->running());
}

TEST(CrashTest, NotArmedWithoutTheSwitch) {
  ClientMachine machine;
  // The counter is the same 2 that crashes two starts when the switch is 1, so only the switch
  // makes the difference. It must still be 2 at the end: an unarmed start uses up nothing.
  machine.writeStore(0, "[TestCrash]\nCorvexa=0\n[TestCrashCrash]\nCorvexa=2\n");
  auto client = machine.start();
  ASSERT_TRUE(machine.waitUntilRunning(client->pid()));
  EXPECT_FALSE(waitUntil([&] { return !client->running(); }, 2500));
  EXPECT_EQ(machine.store(0, "TestCrashCrash", "Corvexa"), "2");
}

TEST(StartUp, RemovesAssistCrashAndEmptiesTheWorkFolder) {
  ClientMachine machine;
  // Both sections are in the same store, which shows that the clean-up takes out one section and
  // leaves its neighbour's values alone.
  machine.writeStore(1, "[AssistCrash]\nStatus=1\n[SKIN]\nIndex=2\n");
  const fs::path work = machine.data() / "work";
  fs::create_directories(work / "nested" / "deeper");
  fs::create_directories(work / "empty");
  std::ofstream(work / "top.tmp") << "x";
  std::ofstream(work / "nested" / "deeper" / "file.tmp") << "x";

  auto client = machine.start();
  ASSERT_TRUE(machine.waitUntilRunning(client->pid()));
  EXPECT_FALSE(machine.hasSection(1, "AssistCrash"));
  EXPECT_EQ(machine.store(1, "SKIN", "Index"), "2");
  EXPECT_FALSE(fs::exists(work / "top.tmp"));
  EXPECT_FALSE(fs::exists(work / "empty"));
  // Files go at every depth of this tree, and so does the folder that was empty beforehand. A
  // folder that held a file stays, although it is empty now.
  EXPECT_TRUE(fs::is_directory(work / "nested" / "deeper"));
  EXPECT_TRUE(fs::is_empty(work / "nested" / "deeper"));
}

TEST(Reporter, AnnouncementCallsOssInitOtherNamesNothing) {
  ClientMachine machine;
  auto client = machine.start();
  ASSERT_TRUE(machine.waitForLine(client->pid(), "ExePluginReporter::OssInit()"));
  // The type registered before main runs beside the built-in reporter.
  EXPECT_TRUE(machine.hasLine(client->pid(), "plug-ins: ExePluginReporter, InnerPluginTest"));
  // The start itself makes one announcement. The call is polled for because its report may appear
  // later than the log line.
  ASSERT_TRUE(waitUntil([&] { return calls(machine, client->pid(), "OssInit").size() == 1; }));

  // Neither another plug-in's name nor one that merely begins with ExePluginReporter may lead to a
  // call, so a prefix match would fail here. The count stays at the 1 from the start.
  ASSERT_TRUE(machine.command(client->pid(), "plugin InnerPluginTest", "plugin InnerPluginTest announced"));
  ASSERT_TRUE(machine.command(client->pid(), "plugin ExePluginReporterX", "plugin ExePluginReporterX announced"));
  EXPECT_EQ(calls(machine, client->pid(), "OssInit").size(), 1u);

  // Repeating the right name calls again, so the count goes from 1 to 2 in the reports and in the
  // log alike. Both are read without waiting, so the call has to be complete when the answer
  // appears.
  ASSERT_TRUE(machine.command(client->pid(), "plugin ExePluginReporter", "plugin ExePluginReporter announced"));
  EXPECT_EQ(calls(machine, client->pid(), "OssInit").size(), 2u);
  EXPECT_EQ(machine.count(client->pid(), "ExePluginReporter::OssInit()"), 2);
}

TEST(Reporter, LogLinesOfLevels100To400AreForwarded) {
  ClientMachine machine;
  auto client = machine.start();
  ASSERT_TRUE(machine.waitUntilRunning(client->pid()));
  // 250 lies between two forwarded levels and 500 above them, so forwarding by range, or from a
  // minimum level up, would let "other-line" through.
  for (const char* line : {"100 alpha-line", "200 beta-line", "300 gamma-line", "400 delta-line", "250 other-line",
                           "500 other-line"})
    machine.commandNoAnswer(client->pid(), QString("log ") + line);
  // The log commands give no answer to wait for. This last command does, and the test relies on
  // commands being run in order: once it is answered, the lines before it have been dealt with.
  ASSERT_TRUE(machine.command(client->pid(), "stylesheet", "stylesheet"));

  QStringList forwarded;
  for (const QJsonObject& entry : calls(machine, client->pid(), "ReportLog")) {
    forwarded << entry["second"].toString();
    EXPECT_EQ(entry["flag"].toBool(), false);
  }
  for (const char* text : {"alpha-line", "beta-line", "gamma-line", "delta-line"})
    EXPECT_TRUE(forwarded.contains(text)) << text;
  EXPECT_FALSE(forwarded.contains("other-line"));
  // Forwarding is not limited to lines made by the control command: the program's own start-up
  // line is among them.
  EXPECT_TRUE(forwarded.contains("ExePluginReporter::OssInit()"));
}
