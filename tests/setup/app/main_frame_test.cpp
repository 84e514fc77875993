// The wizard window in this process: created as the entry point creates it, then clicked
// where a person clicks. The window keeps to its two heights, 360 and 418 with the path
// panel, whatever order the panel and the agreement are used in.
#include <gtest/gtest.h>
#include <pthread.h>

#include "app/main_frame.h"
#include "wizard_machine.h"

namespace {

// Places in the window (client coordinates).
const POINT kCustomOption{400, 320};
const POINT kCustomOptionBelowPanel{400, 385};
const POINT kAgreementLink{170, 385};  // with the path panel open
const POINT kAgreementSure{241, 260};
// On the start page.
const POINT kCloseButton{462, 17};
const POINT kAgreementOption{30, 320};
const POINT kInstallButton{240, 259};

// While it lives, every new thread asks for a stack no machine can give, so no thread starts.
class NoNewThreads {
 public:
  NoNewThreads() {
    pthread_getattr_default_np(&saved_);
    pthread_attr_t huge;
    pthread_attr_init(&huge);
    pthread_attr_setstacksize(&huge, size_t(1) << 46);
    pthread_setattr_default_np(&huge);
    pthread_attr_destroy(&huge);
  }
  ~NoNewThreads() {
    pthread_setattr_default_np(&saved_);
    pthread_attr_destroy(&saved_);
  }
  NoNewThreads(const NoNewThreads&) = delete;
  NoNewThreads& operator=(const NoNewThreads&) = delete;

 private:
  pthread_attr_t saved_{};
};

class WizardWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(machine_.LanguageLoaded());
    frame_ = new CMainFrame();
    hwnd_ = frame_->Create(nullptr, L"Corvexa", WS_THICKFRAME, 0, 0, 0, 430, 430);
    ASSERT_NE(hwnd_, nullptr);
    frame_->ShowWindow(true, true);
  }
  void TearDown() override {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);  // deletes the frame
  }
  void Click(POINT at) {
    const LPARAM where = MAKELPARAM(at.x, at.y);
    SendMessageW(hwnd_, WM_MOUSEMOVE, 0, where);
    SendMessageW(hwnd_, WM_LBUTTONDOWN, 0x0001, where);
    SendMessageW(hwnd_, WM_LBUTTONUP, 0, where);
  }
  SIZE Size() {
    RECT rect{};
    GetWindowRect(hwnd_, &rect);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
  }
  LONG Height() { return Size().cy; }

  WizardMachine machine_;
  CMainFrame* frame_ = nullptr;
  HWND hwnd_ = nullptr;
};

TEST_F(WizardWindow, TakesTheSkinSizeAndDropsTheCaptionStyle) {
  EXPECT_EQ(Size().cx, 480);
  EXPECT_EQ(Size().cy, 360);
  const LONG style = GetWindowLongW(hwnd_, GWL_STYLE);
  EXPECT_EQ(style & WS_CAPTION, 0);
  EXPECT_EQ(style & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN), WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  EXPECT_NE(style & WS_THICKFRAME, 0);
}

TEST_F(WizardWindow, PathPanelGrowsTheWindowAndTheAgreementClosesItForGood) {
  Click(kCustomOption);
  EXPECT_EQ(Height(), 418);
  Click(kCustomOptionBelowPanel);
  EXPECT_EQ(Height(), 360);
  Click(kCustomOption);
  EXPECT_EQ(Height(), 418);
  Click(kAgreementLink);
  EXPECT_EQ(Height(), 360);
  Click(kAgreementSure);
  EXPECT_EQ(Height(), 360);
  // The agreement unticked the option with the panel: the next click opens it again.
  Click(kCustomOption);
  EXPECT_EQ(Height(), 418);
}

// An install thread that cannot start leaves the wizard on the failure page, whose close
// button works: a click hides the window and ends the message loop.
TEST_F(WizardWindow, InstallThreadThatCannotStartLeavesTheWizardClosable) {
  Click(kAgreementOption);
  {
    NoNewThreads noThreads;
    Click(kInstallButton);
  }
  EXPECT_TRUE(IsWindowVisible(hwnd_));
  Click(kCloseButton);
  EXPECT_FALSE(IsWindowVisible(hwnd_));
  MSG msg{};
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
