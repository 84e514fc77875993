// The desktop shell's automation path (ShellWindows, the desktop's browser and view, the
// shell's Application) and its ShellExecute: a program it starts runs with the signed-in
// user's rights, not with those of the program that asked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "temp_machine.h"
#include "win32/api.h"

namespace {

namespace fs = std::filesystem;

// Owns one COM reference and releases it at the end of the scope. Out() doesn't release what is
// already held, so fill each object once, and don't copy it, since both copies would release the
// same pointer.
template <class T>
struct Held {
  T* p = nullptr;
  ~Held() {
    if (p) p->Release();
  }
  void** Out() { return reinterpret_cast<void**>(&p); }
};

// A file that doesn't exist yet reads as an empty string, which lets WaitForLines poll before the
// program has created it.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Waits (bounded) until the file holds `lines` lines; returns what it holds then.
std::string WaitForLines(const fs::path& file, size_t lines) {
  // Polls up to 600 times, 100 ms apart, so about a minute. Counting line feeds means a
  // half-written line isn't taken as complete. On a timeout the caller gets the partial text, and
  // its comparison shows what was missing.
  for (int i = 0; i < 600; ++i) {
    std::string text = ReadAll(file);
    if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return ReadAll(file);
}

class DesktopShell : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    fs::create_directories(machine_.drive_c() / "Apps");
    fs::copy_file(PROBE, machine_.drive_c() / "Apps" / "Launch.exe");
    record_ = machine_.root() / "admin.txt";
  }
  // Runs after the test body has returned, so the Held objects there have released their
  // interfaces before COM is shut down.
  void TearDown() override { CoUninitialize(); }

  // The documented way from ShellWindows to the shell's IShellDispatch2; null where it ends.
  IShellDispatch2* FindShell(HRESULT* found) {
    // Each step asks the object before it for the next interface, and Held drops the intermediate
    // references on return. The FindWindowSW result goes to *found, which stays untouched if
    // ShellWindows can't be created.
    Held<IShellWindows> windows;
    EXPECT_EQ(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows, windows.Out()), S_OK);
    if (!windows.p) return nullptr;
    VARIANT location{};
    location.vt = VT_I4;
    location.lVal = CSIDL_DESKTOP;
    VARIANT root{};
    long window = 0;
    Held<IDispatch> desktop;
    *found = windows.p->FindWindowSW(&location, &root, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH, &desktop.p);
    if (*found != S_OK) return nullptr;
    EXPECT_NE(window, 0);
    Held<IServiceProvider> services;
    EXPECT_EQ(desktop.p->QueryInterface(IID_IServiceProvider, services.Out()), S_OK);
    Held<IShellBrowser> browser;
    EXPECT_EQ(services.p->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.Out()), S_OK);
    Held<IShellView> view;
    EXPECT_EQ(browser.p->QueryActiveShellView(&view.p), S_OK);
    Held<IDispatch> background;
    EXPECT_EQ(view.p->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.Out()), S_OK);
    Held<IShellFolderViewDual> folderView;
    EXPECT_EQ(background.p->QueryInterface(IID_IShellFolderViewDual, folderView.Out()), S_OK);
    Held<IDispatch> application;
    EXPECT_EQ(folderView.p->get_Application(&application.p), S_OK);
    // Kept as a plain pointer because its reference passes to the caller, who must release it; the
    // tests put it in a Held.
    IShellDispatch2* shell = nullptr;
    EXPECT_EQ(application.p->QueryInterface(IID_IShellDispatch2, reinterpret_cast<void**>(&shell)), S_OK);
    return shell;
  }

  // Has the shell run the probe in its admin mode with "child", so two lines reach record_: one
  // from the program and one from the copy it starts. The zeroed VARIANTs are VT_EMPTY and stand
  // for the omitted folder and verb. The strings remain the caller's and are freed after the call.
  HRESULT ShellStart(IShellDispatch2* shell) {
    BSTR file = SysAllocString(L"C:\\Apps\\Launch.exe");
    VARIANT arguments{};
    arguments.vt = VT_BSTR;
    arguments.bstrVal = SysAllocString((L"admin " + record_.wstring() + L" child").c_str());
    VARIANT none{};
    VARIANT show{};
    show.vt = VT_I4;
    show.lVal = SW_SHOWNORMAL;
    HRESULT hr = shell->ShellExecute(file, arguments, none, none, show);
    SysFreeString(arguments.bstrVal);
    SysFreeString(file);
    return hr;
  }

  TempMachine machine_;
  fs::path record_;
};

TEST_F(DesktopShell, StartsProgramsWithTheUsersRightsWhileUserAccountControlIsOn) {
  HRESULT found = E_FAIL;
  Held<IShellDispatch2> shell;
  shell.p = FindShell(&found);
  ASSERT_NE(shell.p, nullptr);
  ASSERT_EQ(ShellStart(shell.p), S_OK);
  // The program and what it starts with an environment of its own: neither is elevated.
  EXPECT_EQ(WaitForLines(record_, 2), "admin 0\nadmin 0\n");

  // Backslashes are doubled in the log, so C:\Apps appears there as C:\\Apps. The caller must be
  // this test's own process id, although the shell did the starting.
  const std::string starts = ReadAll(machine_.root() / "shell-starts.log");
  EXPECT_NE(starts.find("\"program\":\"C:\\\\Apps\\\\Launch.exe\""), std::string::npos) << starts;
  EXPECT_NE(starts.find("\"caller\":" + std::to_string(getpid())), std::string::npos) << starts;
  EXPECT_NE(starts.find("\"limited\":true"), std::string::npos) << starts;
}

TEST_F(DesktopShell, AdministratorsKeepTheirRightsWithUserAccountControlOff) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System", 0,
                            nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // Zero turns the policy off before the shell is looked up. The same start as in the test above
  // must then record 1 twice and be logged as not limited.
  const DWORD off = 0;
  ASSERT_EQ(RegSetValueExW(key, L"EnableLUA", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof off),
            ERROR_SUCCESS);
  RegCloseKey(key);
  HRESULT found = E_FAIL;
  Held<IShellDispatch2> shell;
  shell.p = FindShell(&found);
  ASSERT_NE(shell.p, nullptr);
  ASSERT_EQ(ShellStart(shell.p), S_OK);
  EXPECT_EQ(WaitForLines(record_, 2), "admin 1\nadmin 1\n");
  EXPECT_NE(ReadAll(machine_.root() / "shell-starts.log").find("\"limited\":false"), std::string::npos);
}

// What the setup did before it asked the shell: the program inherits the caller's rights.
TEST_F(DesktopShell, ShellExecuteWFromAnElevatedProgramStartsItElevated) {
  // Without "child" the probe writes a single line, so one line is all the wait below needs.
  const std::wstring parameters = L"admin " + record_.wstring();
  ASSERT_GT(reinterpret_cast<INT_PTR>(
                ShellExecuteW(nullptr, L"open", L"C:\\Apps\\Launch.exe", parameters.c_str(), nullptr, SW_SHOWNORMAL)),
            32);
  EXPECT_EQ(WaitForLines(record_, 1), "admin 1\n");
  // The shell's log must not exist, which shows that this start did not go through the desktop
  // shell.
  EXPECT_FALSE(fs::exists(machine_.root() / "shell-starts.log"));
}

TEST(DesktopShellAbsent, FindsNoDesktopAndServesNoInProcessObject) {
  TempMachine machine("[Shell]\nDesktop=0\n");
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  {
    // The inner block makes both Held objects release their interfaces before CoUninitialize runs.
    Held<IShellWindows> inproc;
    EXPECT_EQ(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_INPROC_SERVER, IID_IShellWindows, inproc.Out()),
              REGDB_E_CLASSNOTREG);
    Held<IShellWindows> windows;
    ASSERT_EQ(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows, windows.Out()), S_OK);
    VARIANT location{};
    location.vt = VT_I4;
    location.lVal = CSIDL_DESKTOP;
    VARIANT root{};
    // Both outputs start with values that are neither zero nor null, so the checks below prove
    // that the call cleared them. The pointer is a plain one because a Held would call Release on
    // the made-up address if it were left in place.
    long window = 1;
    IDispatch* desktop = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(windows.p->FindWindowSW(&location, &root, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH, &desktop), S_FALSE);
    EXPECT_EQ(desktop, nullptr);
    EXPECT_EQ(window, 0);
  }
  CoUninitialize();
}

}  // namespace
