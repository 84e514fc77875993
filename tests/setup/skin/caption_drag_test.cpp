// The wizard skin's caption band in a window: WM_NCHITTEST answered the way the wizard does
// (the top 51 pixels drag the window except over buttons, options and text controls), and
// the Qt host moving the window when a press lands where the answer is HTCAPTION.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "temp_machine.h"
#include "wizard_pages.h"

namespace {

class CaptionWindow : public CWindowWnd, public INotifyUI {
 public:
  LPCWSTR GetWindowClassName() const override { return L"SkinCaptionTest"; }
  UINT GetClassStyle() const override { return CS_DBLCLKS; }

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CREATE) {
      manager.Init(GetHWND());
      manager.AttachDialog(CDialogBuilder().Create(L"Skin.xml", nullptr, &manager));
      manager.AddNotifier(this);
      return 0;
    }
    if (message == WM_NCHITTEST) return HitTest(lParam);
    LRESULT result = 0;
    if (manager.MessageHandler(message, wParam, lParam, result)) return result;
    return CWindowWnd::HandleMessage(message, wParam, lParam);
  }
  void Notify(TNotifyUI& msg) override { clicks.push_back(msg.type + L":" + msg.sender->GetName()); }

  CPaintManagerUI manager;
  std::vector<std::wstring> clicks;

 private:
  LRESULT HitTest(LPARAM lParam) {
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ScreenToClient(GetHWND(), &pt);
    RECT client{};
    ::GetClientRect(GetHWND(), &client);
    RECT caption = manager.GetCaptionRect();
    if (pt.x >= client.left + caption.left && pt.x < client.right - caption.right && pt.y >= caption.top &&
        pt.y < caption.bottom) {
      CControlUI* control = manager.FindControl(pt);
      if (control) {
        std::wstring cls = control->GetClass();
        if (cls != L"ButtonUI" && cls != L"OptionUI" && cls != L"TextUI") return HTCAPTION;
      }
    }
    return HTCLIENT;
  }
};

class CaptionDrag : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(skinshot::UseSkin(skinshot::Language::Chinese));
    hwnd_ = window_.Create(nullptr, L"Corvexa", WS_THICKFRAME, 0, 100, 80, 430, 430);
    ASSERT_NE(hwnd_, nullptr);
    window_.ShowWindow(true, true);
  }
  void TearDown() override {
    ::DestroyWindow(hwnd_);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  LRESULT Hit(int x, int y) { return ::SendMessageW(hwnd_, WM_NCHITTEST, 0, MAKELPARAM(100 + x, 80 + y)); }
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

  TempMachine machine_;
  CaptionWindow window_;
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

  // On the agreement page the band's lower part shows the panel; its title is a text control.
  for (const wchar_t* name : {L"HLayInstallInitUI", L"HorizontalLayoutUIBottom"})
    window_.manager.FindControl(name)->SetVisible(false);
  window_.manager.FindControl(L"HorizontalLayoutProtocol")->SetVisible(true);
  EXPECT_EQ(Hit(100, 50), HTCAPTION);  // the panel (HLayTitileBar)
  EXPECT_EQ(Hit(60, 50), HTCAPTION);   // ProtocolInfo begins at y 52
  EXPECT_EQ(window_.manager.FindControl(POINT{60, 55})->GetName(), L"ProtocolInfo");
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
  EXPECT_TRUE(window_.clicks.empty());

  Mouse(QEvent::MouseMove, {461, 16}, {moved.left + 461, moved.top + 16});
  Mouse(QEvent::MouseButtonPress, {461, 16}, {moved.left + 461, moved.top + 16});
  Mouse(QEvent::MouseButtonRelease, {461, 16}, {moved.left + 461, moved.top + 16});
  EXPECT_EQ(Frame().left, moved.left);
  EXPECT_EQ(window_.clicks, (std::vector<std::wstring>{L"click:BtnUIClose"}));
}

}  // namespace
