// The wizard's caption band: CMainFrame's own WM_NCHITTEST answer (the top 51 pixels drag
// the window except over buttons, options and text controls), and the Qt host moving the
// window when a press lands where that answer is HTCAPTION.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "app/main_frame.h"
#include "temp_machine.h"
#include "wizard_pages.h"

namespace {

// The agreement link on the English start page (client coordinates).
const POINT kAgreementLink{170, 327};

class CaptionDrag : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(skinshot::UseSkin(skinshot::Language::English));
    frame_ = new CMainFrame();
    hwnd_ = frame_->Create(nullptr, L"Corvexa", WS_THICKFRAME, 0, 100, 80, 430, 430);
    ASSERT_NE(hwnd_, nullptr);
    frame_->ShowWindow(true, true);
  }
  void TearDown() override {
    if (::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);  // deletes the frame
    MSG quit{};
    while (::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  LRESULT Hit(int x, int y) { return ::SendMessageW(hwnd_, WM_NCHITTEST, 0, MAKELPARAM(100 + x, 80 + y)); }
  void Click(POINT at) {
    const LPARAM where = MAKELPARAM(at.x, at.y);
    ::SendMessageW(hwnd_, WM_MOUSEMOVE, 0, where);
    ::SendMessageW(hwnd_, WM_LBUTTONDOWN, 0x0001, where);
    ::SendMessageW(hwnd_, WM_LBUTTONUP, 0, where);
  }
  QWidget* Widget() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->isVisible() && widget->windowTitle() == "Corvexa") return widget;
    return nullptr;
  }
  void Mouse(QEvent::Type type, QPoint at, QPoint global) {
    Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, at, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(Widget(), &event);
  }
  RECT Frame() {
    RECT r{};
    ::GetWindowRect(hwnd_, &r);
    return r;
  }

  TempMachine machine_{"[System]\nUILanguage=1033\nIsAdmin=1\n[Drives]\nC=drive_c,fixed\n"};
  CMainFrame* frame_ = nullptr;
  HWND hwnd_ = nullptr;
};

TEST_F(CaptionDrag, BandDragsExceptOverButtonsOptionsAndTexts) {
  RECT client{};
  ::GetClientRect(hwnd_, &client);
  ASSERT_EQ(client.right, 480);
  ASSERT_EQ(client.bottom, 360);
  struct Case {
    int x, y;
    LRESULT hit;
  } cases[] = {
      {100, 20, HTCAPTION},  // LabelProgramName
      {400, 20, HTCAPTION},  // the caption layout
      {0, 0, HTCAPTION},     {479, 50, HTCAPTION},  // HLayInstallInitUI below the layout, inside the band
      {200, 45, HTCAPTION},                         // the logo
      {461, 16, HTCLIENT},   // BtnUIClose
      {200, 51, HTCLIENT},   {200, 100, HTCLIENT},  // below the band
      {480, 20, HTCLIENT},   {-1, 20, HTCLIENT},    // beside the window
  };
  for (const Case& c : cases) EXPECT_EQ(Hit(c.x, c.y), c.hit) << c.x << "," << c.y;

  // On the agreement page the band's lower part shows the panel; its title, a text control,
  // begins at y 52, below the band.
  Click(kAgreementLink);
  EXPECT_EQ(Hit(100, 50), HTCAPTION);  // the panel (HLayTitileBar)
  EXPECT_EQ(Hit(60, 50), HTCAPTION);
  EXPECT_EQ(Hit(461, 16), HTCAPTION);  // the close button is hidden there
}

TEST_F(CaptionDrag, PressInTheBandMovesTheWindowAndTheCloseButtonClicks) {
  ASSERT_NE(Widget(), nullptr);
  RECT start = Frame();
  Mouse(QEvent::MouseButtonPress, {100, 20}, {start.left + 100, start.top + 20});
  Mouse(QEvent::MouseMove, {100, 20}, {start.left + 130, start.top + 45});
  Mouse(QEvent::MouseButtonRelease, {130, 45}, {start.left + 130, start.top + 45});
  RECT moved = Frame();
  EXPECT_EQ(moved.left, start.left + 30);
  EXPECT_EQ(moved.top, start.top + 25);
  EXPECT_EQ(moved.right - moved.left, 480);
  EXPECT_TRUE(::IsWindowVisible(hwnd_));

  Mouse(QEvent::MouseMove, {461, 16}, {moved.left + 461, moved.top + 16});
  Mouse(QEvent::MouseButtonPress, {461, 16}, {moved.left + 461, moved.top + 16});
  Mouse(QEvent::MouseButtonRelease, {461, 16}, {moved.left + 461, moved.top + 16});
  EXPECT_EQ(Frame().left, moved.left);
  EXPECT_FALSE(::IsWindowVisible(hwnd_)) << "the close button ends the wizard";
}

}  // namespace
