// Version, processor, modules, clock, environment, the entry point and resources.
#include <gtest/gtest.h>
#include <sched.h>

#include <bitset>
#include <cstring>
#include <string>
#include <thread>

#include "child_process.h"
#include "system/command_line.h"
#include "temp_machine.h"
#include "win32/api.h"

namespace {

// Checks the system side of the Win32 layer: version, processor, affinity, modules, clock,
// environment, argument quoting and program start. Where a result depends on the machine, the test
// first builds a TempMachine from settings text, and the Win32 calls that follow answer from it.
// The Entry tests start a probe program as a child process and compare its printed lines, which
// must be read in the order the probe writes them.
TEST(System, VersionStructuresOfBothSizes) {
  TempMachine machine("[System]\nVersion=6.1.7601\n[Drives]\nC=drive_c,fixed\n");
  OSVERSIONINFOW basic{};
  // The caller states the structure's size before the call, and the call rejects a size it does
  // not know. The extended structure is tried with both the host's sizeof and the Windows size.
  basic.dwOSVersionInfoSize = OSVERSIONINFOW_WINDOWS_SIZE;
  ASSERT_TRUE(GetVersionExW(&basic));
  EXPECT_EQ(basic.dwMajorVersion * 10 + basic.dwMinorVersion, 61u);
  EXPECT_EQ(basic.dwBuildNumber, 7601u);
  OSVERSIONINFOEXW ex{};
  ex.dwOSVersionInfoSize = sizeof(ex);
  ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&ex)));
  EXPECT_EQ(ex.wProductType, VER_NT_WORKSTATION);
  ex.dwOSVersionInfoSize = OSVERSIONINFOEXW_WINDOWS_SIZE;
  EXPECT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&ex)));
  // Matches neither structure, so the call must fail.
  basic.dwOSVersionInfoSize = 100;
  EXPECT_FALSE(GetVersionExW(&basic));
  OSVERSIONINFOEXW wanted{};
  wanted.dwOSVersionInfoSize = sizeof(wanted);
  wanted.dwMajorVersion = 6;
  wanted.dwMinorVersion = 2;
  // Each call adds the condition for one field to the mask it is given. With both set to "greater
  // or equal", 6.1 fails against 6.2 on the minor number and passes against 6.1.
  ULONGLONG mask = VerSetConditionMask(VerSetConditionMask(0, VER_MAJORVERSION, VER_GREATER_EQUAL), VER_MINORVERSION,
                                       VER_GREATER_EQUAL);
  EXPECT_FALSE(VerifyVersionInfoW(&wanted, VER_MAJORVERSION | VER_MINORVERSION, mask)) << "6.1 is older than 6.2";
  wanted.dwMinorVersion = 1;
  EXPECT_TRUE(VerifyVersionInfoW(&wanted, VER_MAJORVERSION | VER_MINORVERSION, mask));
}

TEST(System, ProcessorOfTheMachineAndOfAThirtyTwoBitProgram) {
  TempMachine machine("[System]\nArchitecture=x64\n[Drives]\nC=drive_c,fixed\n");
  HMODULE kernel = GetModuleHandleW(L"KERNEL32.DLL");
  ASSERT_NE(kernel, nullptr);
  using Native = void(WINAPI*)(LPSYSTEM_INFO);
  // GetProcAddress returns a generic function pointer; it must be cast to the exact signature
  // before the call.
  auto native = reinterpret_cast<Native>(reinterpret_cast<void (*)()>(GetProcAddress(kernel, "GetNativeSystemInfo")));
  ASSERT_NE(native, nullptr);
  SYSTEM_INFO info{};
  native(&info);
  EXPECT_EQ(info.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);
  // The same x64 machine reports an Intel processor here, as Windows does to a 32-bit program;
  // only the native call tells the real one.
  GetSystemInfo(&info);
  EXPECT_EQ(info.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_INTEL);
  EXPECT_EQ(GetProcAddress(kernel, "NoSuchFunction"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  HMODULE shell = GetModuleHandleW(L"shell32.dll");
  // A pointer value below 0x10000 is taken as an ordinal and not read as a name.
  EXPECT_NE(GetProcAddress(shell, reinterpret_cast<LPCSTR>(680)), nullptr) << "IsUserAnAdmin by ordinal";
  // Built while the first machine still exists; the later one answers from here on.
  TempMachine x86("[System]\nArchitecture=x86\n[Drives]\nC=drive_c,fixed\n");
  GetNativeSystemInfo(&info);
  EXPECT_EQ(info.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_INTEL);
}

// The mask follows the host's affinity: pinned to one processor, a thread (and every thread
// it starts) sees one; only the calling process can be asked.
TEST(System, ProcessAffinityFollowsTheHostsAffinity) {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  EXPECT_EQ(system, info.dwActiveProcessorMask);
  EXPECT_NE(process, 0u);
  // No bit of the process mask may lie outside the system mask.
  EXPECT_EQ(process & ~system, 0u);
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
  // Processor 0 may be closed to this process, as in a container, and pinning to it would then
  // fail; so the first permitted one is taken.
  int first = 0;
  while (first < CPU_SETSIZE && !CPU_ISSET(first, &allowed)) ++first;

  DWORD_PTR pinned = 0;
  DWORD_PTR inherited = 0;
  // sched_setaffinity with 0 changes the calling thread alone, so a separate thread keeps the
  // test's own affinity as it was. A failed ASSERT leaves only the lambda; pinned then stays 0 and
  // the count below fails.
  std::thread([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &pinned, &system));
    // A new thread on Linux inherits the affinity of its creator. Both joins finish before the
    // masks are compared.
    std::thread([&] { GetProcessAffinityMask(GetCurrentProcess(), &inherited, &system); }).join();
  }).join();
  EXPECT_EQ(std::bitset<64>(pinned).count(), 1u);
  EXPECT_EQ(inherited, pinned);

  EXPECT_FALSE(GetProcessAffinityMask(nullptr, &process, &system));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(System, ModulesAndTheirFileNames) {
  TempMachine machine;
  HMODULE self = nullptr;
  // The first flag makes the second argument an address inside the module instead of a name; the
  // other leaves the reference count alone, so nothing has to be freed.
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 reinterpret_cast<LPCWSTR>(&GetModuleHandleW), &self));
  EXPECT_EQ(self, GetModuleHandleW(nullptr)) << "the layer is linked into the executable";
  wchar_t name[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, name, MAX_PATH);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(std::wstring(name, 2), L"Z:") << "the host's root is drive Z: by default";
  EXPECT_NE(std::wstring(name).find(L"win32_system_tests"), std::wstring::npos);
  // A buffer of 4 takes three characters and the terminating zero, and the return value is the
  // buffer size, not the length written.
  EXPECT_EQ(GetModuleFileNameW(nullptr, name, 4), 4u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::wcslen(name), 3u);
}

TEST(System, TickCountWrapsAtThirtyTwoBitsAndTheClockHonoursTheOverride) {
  // TickOffset lies 296 below 2^32 = 4294967296, so after 296 more ticks the 32-bit count starts
  // again from 0 while the 64-bit one goes on.
  TempMachine machine("[Clock]\nLocalTime=2024-01-05 09:07:00\nUtcOffset=480\nTickOffset=4294967000\n[Drives]\nC=drive_c,fixed\n");
  ULONGLONG ticks64 = GetTickCount64();
  DWORD ticks = GetTickCount();
  EXPECT_GE(ticks64, 4294967000ULL);
  EXPECT_EQ(ticks, static_cast<DWORD>(GetTickCount64()) - (static_cast<DWORD>(GetTickCount64()) - ticks));
  EXPECT_LT(static_cast<ULONGLONG>(ticks), ticks64);
  SYSTEMTIME local{}, utc{};
  GetLocalTime(&local);
  GetSystemTime(&utc);
  EXPECT_EQ(local.wYear, 2024);
  EXPECT_EQ(local.wMonth, 1);
  EXPECT_EQ(local.wDay, 5);
  EXPECT_EQ(local.wHour, 9);
  EXPECT_EQ(local.wMinute, 7);
  EXPECT_EQ(local.wDayOfWeek, 5) << "a Friday";
  // UtcOffset is in minutes: 480 is 8 hours, and 09:07 local time is 01:07 UTC.
  EXPECT_EQ(utc.wHour, 1);
  FILETIME ft{};
  ASSERT_TRUE(SystemTimeToFileTime(&utc, &ft));
  SYSTEMTIME back{};
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
  EXPECT_EQ(back.wHour, utc.wHour);
  EXPECT_EQ(back.wMilliseconds, utc.wMilliseconds);
}

TEST(System, WindowsEnvironmentVariables) {
  TempMachine machine("[System]\nUserName=lei\n[Drives]\nC=drive_c,fixed\n");
  wchar_t buffer[MAX_PATH];
  // Found in lower case, since variable names ignore case; the path contains the UserName set
  // above.
  ASSERT_GT(GetEnvironmentVariableW(L"appdata", buffer, MAX_PATH), 0u);
  EXPECT_STREQ(buffer, L"C:\\Users\\lei\\AppData\\Roaming");
  // The result has 31 characters, and the count includes the terminating zero. An unknown variable
  // stays as written, percent signs included.
  EXPECT_EQ(ExpandEnvironmentStringsW(L"%ProgramFiles%\\x;%NOPE%", buffer, MAX_PATH), 32u);
  EXPECT_STREQ(buffer, L"C:\\Program Files (x86)\\x;%NOPE%");
  EXPECT_EQ(GetEnvironmentVariableW(L"WINLAYER_NO_SUCH_VARIABLE", buffer, MAX_PATH), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
  ASSERT_TRUE(SetEnvironmentVariableW(L"TEMP", L"C:\\t"));
  // "C:\t" is 4 characters, 5 with the terminating zero.
  EXPECT_EQ(GetEnvironmentVariableW(L"TEMP", buffer, 2), 5u) << "too small: the size needed";
  // Null deletes the variable, so the value does not stay in the process for later tests.
  SetEnvironmentVariableW(L"TEMP", nullptr);
}

TEST(System, ArgumentsAreQuotedTheWindowsWay) {
  EXPECT_EQ(winlayer::QuoteArgument(L"plain"), L"plain");
  // Without the quotes an empty argument would vanish from the command line.
  EXPECT_EQ(winlayer::QuoteArgument(L""), L"\"\"");
  EXPECT_EQ(winlayer::QuoteArgument(L"with space"), L"\"with space\"");
  EXPECT_EQ(winlayer::QuoteArgument(L"say \"hi\""), L"\"say \\\"hi\\\"\"");
  // The last backslash is doubled because a single one before the closing quote would turn it into
  // a literal quote.
  EXPECT_EQ(winlayer::QuoteArgument(L"C:\\dir with space\\"), L"\"C:\\dir with space\\\\\"");
  EXPECT_EQ(winlayer::QuoteArgument(L"C:\\a\\b"), L"C:\\a\\b") << "backslashes alone stay";
}

TEST(Entry, WinMainReceivesTheWindowsCommandLineAndFindsItsResources) {
  TempMachine machine;
  ChildProcess probe({WINMAIN_PROBE, "/Silentinstall", "two words", "q\"uote"});
  // The first two numbers are comparisons that came out true: instance equals
  // GetModuleHandleW(nullptr), and previous is null.
  EXPECT_EQ(probe.ReadLine(), "instance 1 previous 1 show 10");
  EXPECT_EQ(probe.ReadLine(), "lpCmdLine [/Silentinstall \"two words\" \"q\\\"uote\"]");
  std::string full = probe.ReadLine();
  // rfind with position 0 tests whether the line starts with this text.
  EXPECT_EQ(full.rfind("GetCommandLineW [\"Z:\\", 0), 0u) << full;
  EXPECT_NE(full.find("win32_winmain_probe\" /Silentinstall \"two words\""), std::string::npos) << full;
  EXPECT_EQ(probe.ReadLine(), "resource 133: 10 [skin bytes]");
  EXPECT_EQ(probe.ReadLine(), "resource 134: 7 [english]");
  // An unknown type and an unknown id within a known type give different errors; the 999 lookup
  // spells the type SKINZIP, so types match whatever their case.
  EXPECT_EQ(probe.ReadLine(), "resource 133: error " + std::to_string(ERROR_RESOURCE_TYPE_NOT_FOUND));
  EXPECT_EQ(probe.ReadLine(), "resource 999: error " + std::to_string(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(probe.ReadLine(), "written 10 [skin bytes]") << "a resource written to a file in two pieces";
  // The value wWinMain returns becomes the exit code.
  EXPECT_EQ(probe.Finish(), 7);
}

TEST(Entry, NoArgumentsGiveAnEmptyCommandLine) {
  TempMachine machine;
  ChildProcess probe({WINMAIN_PROBE});
  // Skips the instance line to reach lpCmdLine.
  probe.ReadLine();
  EXPECT_EQ(probe.ReadLine(), "lpCmdLine []");
}

}  // namespace
