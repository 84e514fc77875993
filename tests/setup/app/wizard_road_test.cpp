// OXSetup without arguments opens the wizard, answers clicks posted to its window the way
// a person's clicks arrive, and ends with exit code 0 when it is closed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "run_program.h"
#include "win32/api.h"
#include "wizard_machine.h"

namespace {

using namespace std::chrono_literals;

// Places in the 480 x 360 start page (client coordinates).
const POINT kCloseButton{462, 17};
const POINT kAgreementOption{30, 320};
const POINT kInstallButton{240, 259};
// wParam of a mouse message while the left button is held.
const WPARAM kLeftButtonHeld = 0x0001;

class WizardRoad : public testing::Test {
 protected:
  // Waits for the wizard window of the setup program; null when it did not come.
  HWND WaitForWizard() {
    for (auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end;) {
      if (HWND window = FindWindowW(L"UIOXInstallMainFrame", L"Corvexa")) return window;
      std::this_thread::sleep_for(50ms);
    }
    return nullptr;
  }
  static void Click(HWND window, POINT at) {
    const LPARAM where = MAKELPARAM(at.x, at.y);
    PostMessageW(window, WM_MOUSEMOVE, 0, where);
    PostMessageW(window, WM_LBUTTONDOWN, kLeftButtonHeld, where);
    PostMessageW(window, WM_LBUTTONUP, 0, where);
  }
  // True when the program ended within the limit (it is not reaped yet).
  static bool Ends(const ChildProgram& program, std::chrono::seconds limit) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
      siginfo_t info{};
      if (waitid(P_PID, id_t(program.Pid()), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  // The dialogs.log lines once at least `count` are there (up to 60 s).
  std::vector<std::string> WaitForDialogs(const WizardMachine& machine, size_t count) {
    for (auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end;) {
      if (machine.Dialogs().size() >= count) break;
      std::this_thread::sleep_for(50ms);
    }
    return machine.Dialogs();
  }
};

TEST_F(WizardRoad, OpensTheWizardAndEndsOnClose) {
  WizardMachine machine;
  ChildProgram setup(OXSETUP, {});
  HWND wizard = WaitForWizard();
  ASSERT_NE(wizard, nullptr);
  EXPECT_TRUE(IsWindow(wizard));
  Click(wizard, kCloseButton);
  ASSERT_TRUE(Ends(setup, 60s));
  EXPECT_EQ(setup.Finish().exitCode, 0);
  EXPECT_FALSE(IsWindow(wizard));
  EXPECT_TRUE(machine.Dialogs().empty());
}

// Install stays disabled until the agreement is ticked; then the folder check runs and, on
// a drive without room, refuses with its message and installs nothing.
TEST_F(WizardRoad, InstallNeedsTheAgreementAndAFolderWithRoom) {
  WizardMachine machine("[System]\nUILanguage=1033\nArchitecture=x64\n[Drives]\nC=drive_c,fixed,free=10485760\n");
  ChildProgram setup(OXSETUP, {});
  HWND wizard = WaitForWizard();
  ASSERT_NE(wizard, nullptr);
  Click(wizard, kInstallButton);  // disabled: nothing happens
  Click(wizard, kAgreementOption);
  Click(wizard, kInstallButton);
  const auto dialogs = WaitForDialogs(machine, 1);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(DialogField(dialogs[0], "text"),
            "insufficient disc space, please select another disk for installation!");
  EXPECT_EQ(DialogField(dialogs[0], "caption"), "setup prompt");
  Click(wizard, kCloseButton);
  ASSERT_TRUE(Ends(setup, 60s));
  EXPECT_EQ(setup.Finish().exitCode, 0);
  EXPECT_EQ(machine.Dialogs().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(machine.root() / "drive_c" / "Program Files (x86)" / "Corvexa"));
}

}  // namespace
