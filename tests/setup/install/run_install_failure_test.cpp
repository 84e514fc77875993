// The wizard's install sequence with a damaged payload: it stops after the extraction step
// and tells the wizard so, registering nothing.
#include <gtest/gtest.h>

#include "install_machine.h"
#include "recording.h"
#include "skinui/skinui.h"

// Runs the sequence once and compares what each listener saw of it: the window's progress values,
// the notify calls and the log. It then checks that the archive is gone and the uninstall key
// cannot be opened.
TEST(RunInstallFailure, StopsAfterTheExtractionStep) {
  InstallMachine machine;
  CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
  RecordingWindow window;
  ASSERT_TRUE(window.IsValid());

  RecordingNotify notify;
  COXInstallMgr mgr;
  mgr.SetInstallNotify(&notify);
  mgr.SetInstallPath(L"C:\\Program Files (x86)");
  const std::vector<UINT> progress = window.RunInstall(mgr);

  // These values come before the extraction's own, which a full run posts from entry 44 on, so the
  // failure strikes before any of those.
  EXPECT_EQ(progress, (std::vector<UINT>{2, 5, 8, 10}));
  EXPECT_EQ(notify.Calls(), (std::vector<std::string>{"begin", "end:false"}));
  ASSERT_TRUE(machine.WaitForLogLine("~~~Unzip7zip, res = 0"));
  const std::vector<std::string> lines = machine.LogLines();
  EXPECT_EQ(LoggedStepIds(lines), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(LinesWith(lines, "SzArEx_Extract Error, res = ").size(), 1u);

  EXPECT_FALSE(std::filesystem::exists(machine.Host(L"C:\\Program Files (x86)\\Corvexa\\Active.7z")));
  HKEY key = nullptr;
  EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvexa", 0,
                          KEY_READ, &key),
            ERROR_SUCCESS);
}
