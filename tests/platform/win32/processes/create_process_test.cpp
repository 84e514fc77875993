// CreateProcessW and ShellExecuteW on programs of the emulated drives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>

#include <filesystem>
#include <fstream>

#include "child_process.h"
#include "temp_machine.h"
#include "win32/api.h"

namespace {

namespace fs = std::filesystem;

// Googletest builds a new fixture for each test, so each one starts with its own machine holding
// Launch.exe (a copy of the probe), a text file that is no program, and an empty working folder.
class StartPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::path folder = machine_.drive_c() / "Program Files" / "Corvexa";
    fs::create_directories(folder / "work");
    fs::copy_file(PROBE, folder / "Launch.exe");
    std::ofstream(folder / "readme.txt") << "not a program\n";
  }

  // Runs the command line, returning the lines the child printed and its exit code.
  std::vector<std::string> Run(std::wstring commandLine, LPCWSTR folder, DWORD* exitCode, LPCWSTR application = nullptr) {
    // The child's output is captured by pointing this process's own standard output at a pipe
    // during the start. The command line is taken by value because CreateProcessW wants a writable
    // buffer.
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    int saved = dup(STDOUT_FILENO);
    dup2(pipeFds[1], STDOUT_FILENO);  // the child inherits this as its output
    PROCESS_INFORMATION info{};
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    BOOL created = CreateProcessW(application, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder,
                                  &startup, &info);
    // Restoring standard output and closing pipeFds[1] drops both write ends held here. If either
    // stayed open, the read loop below would never see the end of the output.
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(pipeFds[1]);
    std::vector<std::string> lines;
    if (created) {
      std::string text;
      char chunk[256];
      ssize_t count;
      while ((count = read(pipeFds[0], chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(count));
      // Only text ended by a line feed becomes a line; a last piece without one is dropped.
      for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
      // The output is drained before this wait, so a child with much to print cannot block on a
      // full pipe. The thread handle is then checked with a zero timeout, as it must be signalled
      // once the process has ended.
      EXPECT_EQ(WaitForSingleObject(info.hProcess, 30000), WAIT_OBJECT_0);
      EXPECT_EQ(WaitForSingleObject(info.hThread, 0), WAIT_OBJECT_0);
      GetExitCodeProcess(info.hProcess, exitCode);
      CloseHandle(info.hProcess);
      CloseHandle(info.hThread);
    } else {
      *exitCode = GetLastError();
    }
    close(pipeFds[0]);
    // A failed start yields the single line "failed", so callers can read element 0, and exitCode
    // then carries the last error instead of an exit code.
    return created ? lines : std::vector<std::string>{"failed"};
  }

  TempMachine machine_;
};

TEST_F(StartPrograms, ArgumentsAreSplitTheWindowsWay) {
  DWORD code = 0;
  auto lines =
      Run(LR"("C:\Program Files\Corvexa\Launch.exe" args "two words" a\\\"b "c\\" x\\y a\\"b c")", nullptr, &code);
  // Backslashes count only before a quote, where each pair gives one and an odd one left over
  // makes the quote literal. So a\\\"b becomes a\"b, "c\\" becomes c\, x\\y stays as it is, and
  // a\\"b c" becomes a\b c. The probe doesn't print its mode word, args.
  std::vector<std::string> expected{"two words", "a\\\"b", "c\\", "x\\\\y", "a\\b c"};
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5), expected);
  EXPECT_EQ(code, 0u);
}

TEST_F(StartPrograms, UnquotedNameWithBlanksAndNoExtensionIsFound) {
  DWORD code = 0;
  // Found at the second blank; the program still sees the line split at every blank.
  auto lines = Run(L"C:\\program files\\corvexa\\launch args one", nullptr, &code);
  // The program's first argument is C:\program, so the probe takes files\corvexa\launch as its
  // mode, doesn't know it and returns 2.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "unknown files\\corvexa\\launch");
  EXPECT_EQ(code, 2u);
}

TEST_F(StartPrograms, WorkingFolderIsSet) {
  DWORD code = 0;
  auto lines = Run(L"\"C:\\Program Files\\Corvexa\\Launch.exe\" args", L"C:\\program files\\corvexa\\WORK", &code);
  // With no arguments after args, the probe prints just the working folder and "end". The folder
  // was asked for as WORK but must come back in the host's spelling, work.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(fs::path(lines[0]), machine_.drive_c() / "Program Files" / "Corvexa" / "work");
}

TEST_F(StartPrograms, ExitCodes) {
  DWORD code = 0;
  Run(L"\"C:\\Program Files\\Corvexa\\Launch.exe\" exit 7", nullptr, &code);
  EXPECT_EQ(code, 7u);
  // The application is named separately here, so launch.exe in the command line is merely the
  // program's first argument. A host exit status keeps eight bits, which would turn 300 into 44.
  Run(L"launch.exe exitprocess 300", nullptr, &code, L"C:\\Program Files\\Corvexa\\Launch.exe");
  EXPECT_EQ(code, 300u);  // above what the host keeps: recorded by ExitProcess
}

TEST_F(StartPrograms, Failures) {
  DWORD error = 0;
  // The four cases keep apart a missing file in an existing folder, a missing folder, a file that
  // isn't a program, and a missing working folder for a valid program.
  EXPECT_EQ(Run(L"C:\\Program Files\\Corvexa\\Missing.exe", nullptr, &error)[0], "failed");
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(Run(L"\"C:\\No Such\\Launch.exe\"", nullptr, &error)[0], "failed");
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(Run(L"\"C:\\Program Files\\Corvexa\\readme.txt\"", nullptr, &error)[0], "failed");
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
  EXPECT_EQ(Run(L"\"C:\\Program Files\\Corvexa\\Launch.exe\"", L"C:\\Nowhere", &error)[0], "failed");
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_DIRECTORY));
}

// An unpacked program has no execute bits on the host; on Windows it runs all the same.
TEST_F(StartPrograms, ProgramWithoutExecuteBitsRuns) {
  fs::path unpacked = machine_.drive_c() / "Program Files" / "Corvexa" / "Unpacked.exe";
  fs::copy_file(PROBE, unpacked);
  // Execute permission is taken away for everyone, so the check at the end shows that starting the
  // program gave it back to the owner.
  fs::permissions(unpacked, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  DWORD code = 0;
  Run(L"\"C:\\Program Files\\Corvexa\\Unpacked.exe\" exit 5", nullptr, &code);
  EXPECT_EQ(code, 5u);
  EXPECT_EQ(fs::status(unpacked).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
}

TEST_F(StartPrograms, SuspendedUntilResumed) {
  fs::path marker = machine_.root() / "started";
  std::wstring line = L"\"C:\\Program Files\\Corvexa\\Launch.exe\" touch " + marker.wstring();
  PROCESS_INFORMATION info{};
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                             &startup, &info));
  // Gives a child that was wrongly left running time to create the marker, so its absence means
  // something.
  Sleep(200);
  EXPECT_FALSE(fs::exists(marker));
  DWORD code = 0;
  GetExitCodeThread(info.hThread, &code);
  EXPECT_EQ(code, STILL_ACTIVE);
  // ResumeThread returns the suspend count from before the call; 1 means this call set the thread
  // running.
  EXPECT_EQ(ResumeThread(info.hThread), 1u);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 30000), WAIT_OBJECT_0);
  EXPECT_TRUE(fs::exists(marker));
  GetExitCodeThread(info.hThread, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
}

TEST_F(StartPrograms, ASuspendedChildKeepsNoLockOfItsCreator) {
  fs::path lockPath = machine_.root() / "held.lock";
  // An flock lock belongs to the open file description, which a forked child shares. O_CLOEXEC
  // closes the child's copy only at exec, so a child held back before that point could keep the
  // lock alive after this process closes its descriptor.
  int held = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  std::wstring line = L"\"C:\\Program Files\\Corvexa\\Launch.exe\" exit 0";
  PROCESS_INFORMATION info{};
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                             &startup, &info));
  close(held);  // the lock must go with the creator's descriptor, though the child still waits
  int other = open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
  bool locked = false;
  // Tries without blocking for up to 500 * 10 ms, about 5 seconds, so a lock that is never freed
  // fails the test rather than hanging it. The child is resumed only afterwards, which keeps it
  // suspended during the whole check.
  for (int i = 0; i < 500 && !(locked = flock(other, LOCK_EX | LOCK_NB) == 0); ++i) Sleep(10);
  EXPECT_TRUE(locked);
  close(other);
  ResumeThread(info.hThread);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 30000), WAIT_OBJECT_0);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
}

TEST_F(StartPrograms, ShellExecuteOpensProgramsOnly) {
  fs::path marker = machine_.root() / "shell-started";
  std::wstring parameters = L"touch \"" + marker.wstring() + L"\"";
  auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", L"Launch.exe", parameters.c_str(), L"C:\\Program Files\\Corvexa", SW_SHOW));
  // ShellExecuteW reports success as a value above 32; smaller values are error codes such as
  // SE_ERR_FNF.
  EXPECT_GT(result, 32);
  // ShellExecuteW hands back no process to wait on, so the marker file is polled for about 6
  // seconds.
  for (int i = 0; i < 300 && !fs::exists(marker); ++i) Sleep(20);
  EXPECT_TRUE(fs::exists(marker));

  EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, nullptr, L"C:\\Program Files\\Corvexa\\Gone.exe", nullptr,
                                                    nullptr, SW_SHOW)),
            SE_ERR_FNF);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", L"C:\\Program Files\\Corvexa\\readme.txt",
                                                    nullptr, nullptr, SW_SHOW)),
            SE_ERR_NOASSOC);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"print", L"C:\\Program Files\\Corvexa\\Launch.exe",
                                                    nullptr, nullptr, SW_SHOW)),
            SE_ERR_NOASSOC);

  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // This flag asks for the process handle in hProcess, which the caller must then close.
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = L"C:\\Program Files\\Corvexa\\Launch.exe";
  info.lpParameters = L"exit 5";
  ASSERT_TRUE(ShellExecuteExW(&info));
  EXPECT_GT(reinterpret_cast<INT_PTR>(info.hInstApp), 32);
  ASSERT_NE(info.hProcess, nullptr);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 30000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeProcess(info.hProcess, &code);
  EXPECT_EQ(code, 5u);
  CloseHandle(info.hProcess);
}

}  // namespace
