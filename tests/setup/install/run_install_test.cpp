// The wizard's install sequence with a payload of the shipped shape (337 entries): the
// progress values and step ids it reports, what it registers, and the client's programs
// ended before their files are replaced.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "install/extract/journal_records.h"
#include "install/extract/update_journal.h"
#include "install_machine.h"
#include "recording.h"
#include "skinui/skinui.h"

// Drives COXInstallMgr::RunInstall end to end against the machine and window that the fixture
// builds anew for each test. A test first prepares the disk, registry or running programs, then
// hands the manager to RecordingWindow, which runs it on a worker thread and pumps messages here
// until the worker is done. Only after that are the files, registry and log compared with what the
// run should leave. Log checks first wait for a known line and then search one copy of the log.
extern char** environ;

namespace {
const wchar_t kInstallFolder[] = L"C:\\Program Files (x86)";
const wchar_t kInstallPath[] = L"C:\\Program Files (x86)\\Corvexa\\";

// A null name reads the key's default value. The buffer starts zeroed, so a value that cannot be
// read comes back as an empty string.
std::wstring ReadValue(const wchar_t* key, const wchar_t* name) {
  WCHAR value[MAX_PATH] = {};
  DWORD size = sizeof(value);
  SHGetValueW(HKEY_LOCAL_MACHINE, key, name, nullptr, value, &size);
  return value;
}

class RunInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    // A fatal failure here skips the test body. Without a window, the worker's closing message
    // would go to its own thread's queue and the loop in RecordingWindow::RunInstall would wait
    // forever.
    ASSERT_TRUE(window.IsValid());
  }
  // Declared before the window, so it is built first and destroyed last.
  InstallMachine machine;
  RecordingWindow window;
};
}  // namespace

TEST_F(RunInstallTest, ReportsEveryStepAndRegistersTheClient) {
  RecordingNotify notify;
  COXInstallMgr mgr;
  mgr.SetInstallNotify(&notify);
  mgr.SetInstallPath(kInstallFolder);

  const std::vector<UINT> progress = window.RunInstall(mgr);

  // The slices below take four values from the front and five from the back; with fewer than nine
  // they would overlap or leave the vector.
  ASSERT_GE(progress.size(), 9u);
  EXPECT_EQ(std::vector<UINT>(progress.begin(), progress.begin() + 4), (std::vector<UINT>{2, 5, 8, 10}));
  EXPECT_EQ(std::vector<UINT>(progress.end() - 5, progress.end()), (std::vector<UINT>{92, 95, 96, 98, 100}));
  // Extraction: one post for every entry index from 44 of 337 on, 11 up to 89, in order.
  const std::vector<UINT> extraction(progress.begin() + 4, progress.end() - 5);
  // Entries 44 to 336 make 337 - 44 = 293 posts. They share 79 values, and since 11 to 89 is
  // exactly 79 whole numbers, the sorted check with both ends fixed proves that no percentage is
  // skipped.
  EXPECT_EQ(extraction.size(), 293u);
  EXPECT_EQ(std::set<UINT>(extraction.begin(), extraction.end()).size(), 79u);
  EXPECT_EQ(extraction.front(), 11u);
  EXPECT_EQ(extraction.back(), 89u);
  EXPECT_TRUE(std::is_sorted(extraction.begin(), extraction.end()));

  EXPECT_EQ(notify.Calls(), (std::vector<std::string>{"begin", "end:true"}));
  // Step 8 is the last id, so waiting for its line ensures the copy taken next holds the earlier
  // ones too.
  ASSERT_TRUE(machine.WaitForLogLine("~~~InstallStep step id = 8"));
  EXPECT_EQ(LoggedStepIds(machine.LogLines()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));

  EXPECT_TRUE(std::filesystem::exists(machine.Host(L"C:\\Program Files (x86)\\Corvexa\\2.25.0.337\\Corvexa.exe")));
  EXPECT_FALSE(std::filesystem::exists(machine.Host(L"C:\\Program Files (x86)\\Corvexa\\Active.7z")));

  // Only the wizard registers the URL protocol.
  const std::wstring launch = std::wstring(kInstallPath) + L"Launch.exe";
  EXPECT_EQ(ReadValue(L"SOFTWARE\\Classes\\Corvexa", nullptr), L"Enter Class Room Protocol");
  EXPECT_EQ(ReadValue(L"SOFTWARE\\Classes\\Corvexa", L"FriendlyTypeName"), L"Enter Class Room Protocol");
  EXPECT_EQ(ReadValue(L"SOFTWARE\\Classes\\Corvexa\\DefaultIcon", nullptr), launch + L",1");
  EXPECT_EQ(ReadValue(L"SOFTWARE\\Classes\\Corvexa\\shell", nullptr), L"open");
  EXPECT_EQ(ReadValue(L"SOFTWARE\\Classes\\Corvexa\\shell\\open", L"FriendlyAppName"), L"Corvexa");
  // The program path is quoted because it contains spaces, and %1 is where Windows puts the URL
  // that was opened.
  EXPECT_EQ(ReadValue(L"SOFTWARE\\Classes\\Corvexa\\shell\\open\\command", nullptr),
            L"\"" + launch + L"\" /shellopen=\"%1\"");
  DWORD type = 0;
  DWORD size = 0;
  // Windows treats the key as a URL scheme when this value exists, whatever its data. ReadValue
  // returns the same empty string for an empty value and a missing one, so the call's result and
  // the type are checked instead.
  EXPECT_EQ(SHGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\Corvexa", L"URL Protocol", &type, nullptr, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, DWORD(REG_SZ));
  // SetInstallPath was given only the parent folder; the recorded path has the Corvexa folder and
  // a closing backslash added.
  EXPECT_EQ(ReadValue(L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvexa", L"InstallPath"),
            kInstallPath);
}

TEST_F(RunInstallTest, WithoutNotifyEveryStepStillRuns) {
  COXInstallMgr mgr;
  mgr.SetInstallPath(kInstallFolder);
  const std::vector<UINT> progress = window.RunInstall(mgr);
  // SetInstallNotify is left out here, yet the count must be the full 302: four values before the
  // extraction, 293 during it and five after.
  EXPECT_EQ(progress.size(), 4u + 293u + 5u);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 100u);
  EXPECT_TRUE(machine.WaitForLogLine("~~~InstallStep step id = 8"));
}

// The client's four programs, running from the previous install, are ended (by name)
// before the previous files are removed and the new ones extracted.
TEST_F(RunInstallTest, EndsTheRunningClientBeforeReplacingFiles) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  sigaction(SIGCHLD, &ignore, &previous);  // ended stand-ins vanish without being waited for

  const std::filesystem::path install = machine.root() / "drive_c" / "Program Files (x86)" / "Corvexa";
  std::vector<pid_t> running;
  for (const char* program : {"Launch.exe", "2.25.0.337/Corvexa.exe", "2.25.0.337/QuilletPlugin.exe",
                              "2.25.0.337/qor-browser-page.exe"}) {
    const std::filesystem::path path = install / program;
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::copy_file(IDLE_STANDIN, path);
    char* args[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, path.c_str(), nullptr, nullptr, args, environ), 0);
    running.push_back(pid);
  }
  // Signal 0 delivers nothing and only asks whether the process exists. An ended child that nobody
  // has waited for would still count as existing, which is why SIGCHLD is ignored above.
  auto anyRunning = [&] {
    for (pid_t pid : running) {
      if (kill(pid, 0) == 0) return true;
    }
    return false;
  };
  // If nothing were alive at this point, the check after the run would pass without the install
  // having ended anything.
  ASSERT_TRUE(anyRunning());

  RecordingNotify notify;
  COXInstallMgr mgr;
  mgr.SetInstallNotify(&notify);
  mgr.SetInstallPath(kInstallFolder);
  // Starts as true so that a run which never posts 8 fails the test.
  bool runningWhenRemovalStarted = true;
  window.RunInstall(mgr, [&](UINT percent) {
    if (percent == 8) runningWhenRemovalStarted = anyRunning();
  });
  // The signal's disposition belongs to the whole process; left ignored, it would make waitpid
  // fail for children started by later tests.
  sigaction(SIGCHLD, &previous, nullptr);

  EXPECT_FALSE(runningWhenRemovalStarted);
  EXPECT_EQ(notify.Calls(), (std::vector<std::string>{"begin", "end:true"}));
  std::ifstream plugin(machine.Host(L"C:\\Program Files (x86)\\Corvexa\\2.25.0.337\\QuilletPlugin.exe"));
  std::string content((std::istreambuf_iterator<char>(plugin)), std::istreambuf_iterator<char>());
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(content.rfind("MZ stand-in for", 0), 0u) << "the payload's file replaced the running one";
}

// A folder the user chose that holds other things loses only what an install of ours puts
// there (Launch.exe, uninst.exe, version folders); the folder recorded by an earlier
// install, or one named "Corvexa", goes whole as before.
TEST_F(RunInstallTest, RemovesOnlyOurFilesFromAFolderThatIsNotOurs) {
  // A chosen path that already contains Corvexa is used as it stands, while C:\Apps gets a Corvexa
  // folder added, hence the differing host column.
  const struct {
    const wchar_t* chosen;  // null: the folder recorded by the earlier install
    const char* host;       // the install folder below drive C:
    bool wholeFolderGoes;
  } cases[] = {
      {L"C:\\MyCorvexa", "MyCorvexa", false},
      {L"C:\\Users\\Corvexa\\Documents", "Users/Corvexa/Documents", false},
      {L"C:\\Apps", "Apps/Corvexa", true},
      {nullptr, "Old Place", true},
  };
  const std::filesystem::path driveC = machine.root() / "drive_c";
  // The cases share one machine, so each run leaves its folder recorded for the next. Every case
  // uses a different folder, so a chosen one is never spared or emptied because of an earlier
  // case's record.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    const std::filesystem::path folder = driveC / c.host;
    // Two files of the user's, then three that an install leaves: the launcher, an older version
    // folder and a leftover inside the folder of the version about to be installed.
    for (const char* file : {"thesis.txt", "Photos/a.jpg", "Launch.exe", "2.24.0.1/old.dat", "2.25.0.337/stale.dat"}) {
      std::filesystem::create_directories((folder / file).parent_path());
      std::ofstream(folder / file) << "before the install";
    }
    COXInstallMgr mgr;
    if (c.chosen != nullptr) {
      mgr.SetInstallPath(c.chosen);
    } else {
      // No path is set on the manager in this case, so it must find the folder in the registry.
      // The name lacks Corvexa, which leaves the record as the only reason for the folder to go
      // whole.
      const std::wstring recorded = L"C:\\Old Place\\";
      ASSERT_EQ(SHSetValueW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvexa",
                            L"InstallPath", REG_SZ, recorded.c_str(), DWORD((recorded.size() + 1) * sizeof(WCHAR))),
                ERROR_SUCCESS);
    }

    EXPECT_EQ(window.RunInstall(mgr).size(), 4u + 293u + 5u);

    EXPECT_EQ(std::filesystem::exists(folder / "thesis.txt"), !c.wholeFolderGoes);
    EXPECT_EQ(std::filesystem::exists(folder / "Photos/a.jpg"), !c.wholeFolderGoes);
    EXPECT_FALSE(std::filesystem::exists(folder / "2.24.0.1"));
    // The payload fills this folder again, so the leftover's absence shows that the folder was
    // removed before extraction and not merely written over.
    EXPECT_FALSE(std::filesystem::exists(folder / "2.25.0.337/stale.dat"));
    EXPECT_TRUE(std::filesystem::exists(folder / "2.25.0.337/Corvexa.exe"));
    std::ifstream launch(folder / "Launch.exe");
    std::string content((std::istreambuf_iterator<char>(launch)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content.rfind("MZ stand-in for", 0), 0u);
  }
}

// An update killed in a folder the wizard then installs into: its rollback comes first, so
// the user's file it had set aside is back and what it added is gone before the wizard
// removes the earlier install's own names.
TEST_F(RunInstallTest, RollsBackAnInterruptedUpdateFirst) {
  const std::filesystem::path folder = machine.root() / "drive_c" / "MyCorvexa";
  std::filesystem::create_directories(folder / "OXSetup.old");
  std::ofstream(folder / "OXSetup.old" / "thesis.txt") << "set aside by the update";
  std::filesystem::create_directories(folder / "Added" / "deeper");
  std::ofstream(folder / "Added" / "deeper" / "new.dat") << "added by the update";
  // The journal names only the folder Added, not the file deeper inside it, so the rollback has to
  // remove the folder with its contents.
  std::ofstream(folder / "OXSetup.journal", std::ios::binary)
      << kJournalHeader << "\n" << JournalRecord(kAddedFolder, L"Added");
  COXInstallMgr mgr;
  mgr.SetInstallPath(L"C:\\MyCorvexa");

  window.RunInstall(mgr);

  // The restored file must also survive the wizard's own removal, which in MyCorvexa takes only
  // the names an install puts there.
  std::ifstream thesis(folder / "thesis.txt");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(thesis)), std::istreambuf_iterator<char>()),
            "set aside by the update");
  for (const char* gone : {"Added", "OXSetup.old", "OXSetup.new", "OXSetup.journal"})
    EXPECT_FALSE(std::filesystem::exists(folder / gone)) << gone;
  ASSERT_TRUE(machine.WaitForLogLine("~~~InstallStep step id = 8"));
  const std::vector<std::string> lines = machine.LogLines();
  const auto rolledBack = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("~~~An interrupted update is rolled back: C:\\MyCorvexa") != std::string::npos;
  });
  const auto removal = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("~~~GetInstallPath is") != std::string::npos;
  });
  ASSERT_NE(rolledBack, lines.end());
  // Both iterators point into the same vector of lines, so the smaller one was logged earlier.
  EXPECT_LT(rolledBack, removal);
  // The one restored file is thesis.txt. new.dat has no record of its own, so it goes with its
  // folder and the count of added files stays 0.
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& line) {
                           return line.find("~~~Update rolled back: 1 old files restored, 0 added files and 1 "
                                            "added folders removed") != std::string::npos;
                         }),
            lines.end());
}
