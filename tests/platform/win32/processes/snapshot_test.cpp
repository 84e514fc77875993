// The Toolhelp snapshot, opening and terminating processes, and their exit codes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "child_process.h"
#include "core/unicode.h"
#include "temp_machine.h"
#include "win32/api.h"

namespace {

namespace fs = std::filesystem;

// The probe copied to a host file of another name (a copy: /proc/<pid>/exe resolves links).
std::string ProbeNamed(const TempMachine& machine, const std::string& name) {
  // The copy lies on the machine's own drive C. Repeated calls for one machine work, since an
  // existing folder is accepted and an existing file is overwritten.
  fs::path target = machine.drive_c() / "Client" / name;
  fs::create_directories(target.parent_path());
  fs::copy_file(PROBE, target, fs::copy_options::overwrite_existing);
  return target.string();
}

// Walks the whole process list, reusing one entry and storing copies of it. The loop ends at the
// first FALSE, so the last error checked right after it tells a complete walk from one cut short.
// CloseHandle comes after that check because it could change the last error.
std::vector<PROCESSENTRY32W> Snapshot() {
  std::vector<PROCESSENTRY32W> entries;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry{};
  // The size must be set before the first call, which otherwise fails with ERROR_BAD_LENGTH, as
  // the next test shows.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    entries.push_back(entry);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  CloseHandle(snapshot);
  return entries;
}

TEST(Snapshot, IdleProcessFirstThenHostProcessesByFileName) {
  TempMachine machine;
  auto child = ChildProcess::Start({ProbeNamed(machine, "Launch.exe"), "sleep"});
  ASSERT_EQ(child->ReadLine(), "ready");
  auto entries = Snapshot();
  // Process 0 and the child are the least there can be; stopping here also guards the access to
  // entries[0].
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries[0].th32ProcessID, 0u);
  EXPECT_STREQ(entries[0].szExeFile, L"[System Process]");
  bool found = false;
  for (const auto& entry : entries) {
    if (entry.th32ProcessID != static_cast<DWORD>(child->Pid())) continue;
    found = true;
    EXPECT_STREQ(entry.szExeFile, L"Launch.exe");
    // The child is expected to be started directly by this test, with no process in between.
    EXPECT_EQ(entry.th32ParentProcessID, static_cast<DWORD>(getpid()));
    EXPECT_GE(entry.cntThreads, 1u);
  }
  EXPECT_TRUE(found);

  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry{};
  EXPECT_FALSE(Process32FirstW(snapshot, &entry));  // dwSize not set
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_LENGTH));
  CloseHandle(snapshot);
}

// Each machine root is a machine of its own: its programs do not see another root's processes.
TEST(Snapshot, ListsOnlyTheProcessesOfThisMachine) {
  TempMachine machine;
  // mkdtemp writes the final name into this array, so it has to be writable and not a string
  // literal.
  char pattern[] = "/tmp/winlayer-other-XXXXXX";
  fs::path otherRoot = mkdtemp(pattern);
  std::string name = "Corvexa-" + std::to_string(getpid()) + ".exe";
  std::string program = ProbeNamed(machine, name);
  auto here = ChildProcess::Start({program, "sleep"});
  // Both children run the same file, so only the root tells them apart.
  auto elsewhere = ChildProcess::Start({program, "sleep"}, {"WINLAYER_ROOT=" + otherRoot.string()});
  ASSERT_EQ(here->ReadLine(), "ready");
  // Both must be running before the snapshot is taken, or the absence of the second one would
  // prove nothing.
  ASSERT_EQ(elsewhere->ReadLine(), "ready");
  bool sawHere = false, sawElsewhere = false;
  for (const auto& entry : Snapshot()) {
    sawHere |= entry.th32ProcessID == static_cast<DWORD>(here->Pid());
    sawElsewhere |= entry.th32ProcessID == static_cast<DWORD>(elsewhere->Pid());
  }
  EXPECT_TRUE(sawHere);
  EXPECT_FALSE(sawElsewhere);
  // The child object is destroyed before the directory that served as its root is removed.
  elsewhere.reset();
  fs::remove_all(otherRoot);
}

// What the setup program does: every process of that file name, in any letter case, is
// opened, terminated with a code and waited for.
TEST(Snapshot, ProcessFoundByNameInAnyCaseIsTerminatedAndItsCodeSeenByAnotherWaiter) {
  TempMachine machine;
  // A name of this test's own, so that no other program on the host is touched.
  std::string name = "Launch-" + std::to_string(getpid()) + ".exe";
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The file on disk is named like LAUNCH-123.EXE while the search below uses Launch-123.exe, so a
  // match needs a comparison that ignores case.
  auto target = ChildProcess::Start({ProbeNamed(machine, upper), "sleep"});
  ASSERT_EQ(target->ReadLine(), "ready");
  // The second program reports "opened" before the target is terminated, so it holds its handle by
  // then and can still read the exit code afterwards.
  auto waiter = ChildProcess::Start({PROBE, "wait", std::to_string(target->Pid())});
  ASSERT_EQ(waiter->ReadLine(), "opened");

  int terminated = 0;
  for (const auto& entry : Snapshot()) {
    if (entry.th32ProcessID == 0 || !winlayer::EqualNoCase(entry.szExeFile, winlayer::FromUtf8(name))) continue;
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID);
    ASSERT_NE(process, nullptr);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    // STILL_ACTIVE is what a running process reports in place of an exit code.
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_TRUE(TerminateProcess(process, 0x1234));
    // Termination may still be under way when TerminateProcess returns, so the wait has to come
    // before the final code is read.
    EXPECT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    EXPECT_EQ(code, 0x1234u);
    EXPECT_FALSE(TerminateProcess(process, 1));  // it has ended
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(process);
    ++terminated;
  }
  // The name contains this test's process id, so exactly one process should match.
  EXPECT_EQ(terminated, 1);
  // The waiter prints the code in decimal, here 4660. A host exit status keeps only eight bits,
  // which would turn 0x1234 into 0x34, so this also checks that the full value reaches another
  // process.
  EXPECT_EQ(waiter->ReadLine(), std::to_string(0x1234));
}

TEST(Snapshot, OpenProcessRules) {
  TempMachine machine;
  EXPECT_EQ(OpenProcess(SYNCHRONIZE, FALSE, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(OpenProcess(SYNCHRONIZE, FALSE, 0x3FFFFFF0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  auto child = ChildProcess::Start({PROBE, "sleep"});
  ASSERT_EQ(child->ReadLine(), "ready");
  // The handle is opened without PROCESS_TERMINATE; the rights asked for here decide what the
  // calls below may do.
  HANDLE queryOnly = OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, static_cast<DWORD>(child->Pid()));
  ASSERT_NE(queryOnly, nullptr);
  EXPECT_EQ(GetProcessId(queryOnly), static_cast<DWORD>(child->Pid()));
  EXPECT_FALSE(TerminateProcess(queryOnly, 1));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // The timeout shows that the refused termination left the child running.
  EXPECT_EQ(WaitForSingleObject(queryOnly, 50), static_cast<DWORD>(WAIT_TIMEOUT));
  // The child is ended through its ChildProcess object, not through the handle, and the wait on
  // the handle must still notice it.
  child->Kill();
  EXPECT_EQ(WaitForSingleObject(queryOnly, 30000), WAIT_OBJECT_0);
  CloseHandle(queryOnly);

  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(GetCurrentProcess(), &code));
  EXPECT_EQ(code, STILL_ACTIVE);
}

}  // namespace
