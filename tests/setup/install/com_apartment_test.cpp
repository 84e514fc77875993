// The firewall and shortcut steps start COM for their thread themselves. On a thread that
// already uses COM in the other apartment mode their initialisation fails with
// RPC_E_CHANGED_MODE, and they must not end the COM they did not start.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "install/firewall_install.h"
#include "install/install_mgr.h"
#include "install_machine.h"

namespace {
// Runs step on a thread whose COM is multithreaded; true when that COM is still there
// afterwards (a further initialisation only counts up).
bool MultithreadedComSurvives(const std::function<void()>& step) {
  bool survived = false;
  std::thread worker([&] {
    if (CoInitializeEx(nullptr, COINIT_MULTITHREADED) != S_OK) return;
    step();
    survived = CoInitializeEx(nullptr, COINIT_MULTITHREADED) == S_FALSE;
    CoUninitialize();
    if (survived) CoUninitialize();
  });
  worker.join();
  return survived;
}
}  // namespace

TEST(ComApartment, StepsLeaveTheThreadsOtherApartmentAlone) {
  InstallMachine machine;
  EXPECT_TRUE(MultithreadedComSurvives([] {
    CFirewallInstall firewall;
    firewall.AuthorizeClient(L"C:\\Apps\\Corvexa\\");
  }));
  EXPECT_TRUE(MultithreadedComSurvives([] {
    COXInstallMgr mgr;
    mgr.SetInstallPath(L"C:\\Apps");
    mgr.CreateShortcuts();
  }));
  // The shortcuts were still made in that apartment.
  WCHAR desktop[MAX_PATH] = {};
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, desktop, CSIDL_COMMON_DESKTOPDIRECTORY, FALSE));
  EXPECT_TRUE(std::filesystem::exists(machine.Host(std::wstring(desktop) + L"\\Corvexa.lnk")));
}
