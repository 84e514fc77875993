// Windows shown by the Qt host (offscreen): creation and WM_CREATE, the skin's size, the
// layer's geometry calls, topmost, posted messages and timers through the message loop,
// Qt input turned into messages, destruction and OnFinalMessage.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QScreen>

#include <thread>

#include "skin_fixture.h"
#include "temp_machine.h"
#include "windows/window_capture.h"

namespace {

// Runs a real window class against the Qt host. TestWindow builds its skin while handling
// WM_CREATE, records what reaches it and passes messages on to its paint manager. Tests act from
// both sides, through window calls and posted messages or through Qt events sent to the matching
// widget, and then compare the records, the geometry or the pixels. The skin has to be registered
// before the window is created.
const char kSkin[] = R"(<window size="320,200" caption="0,0,0,40" min-size="300,180">
  <container>
    <label name="title" at="10,10" size="100,20" text="title" color="#FFFFFFFF"/>
    <button name="button" at="200,100" size="60,30"/>
    <edit name="edit" at="10,100" size="150,30"/>
  </container>
</window>)";

constexpr UINT kPing = WM_USER + 7;

// Offers each message to the paint manager first and to the base class if the manager does not
// take it. Creation and pings are answered here and never reach either.
class TestWindow : public CWindowWnd, public INotifyUI {
 public:
  LPCWSTR GetWindowClassName() const override { return L"SkinUiTestWindow"; }
  UINT GetClassStyle() const override { return CS_DBLCLKS; }
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Recorded before any handling, so the list shows arrival order even for messages answered
    // early.
    seen.push_back(message);
    if (message == WM_CREATE) {
      // The manager needs the window handle before the dialog is attached, because attaching
      // applies the skin's size to that window.
      manager.Init(GetHWND());
      manager.AttachDialog(CDialogBuilder().Create(L"skin.xml", nullptr, &manager));
      manager.AddNotifier(this);
      return 0;
    }
    if (message == WM_TIMER) timers.push_back(UINT(wParam));
    if (message == kPing) {
      pings.push_back(int(wParam));
      // Ping 0 is the tests' way to end MessageLoop; other values are merely recorded.
      if (wParam == 0) ::PostQuitMessage(0);
      return 1;
    }
    LRESULT result = 0;
    if (manager.MessageHandler(message, wParam, lParam, result)) return result;
    return CWindowWnd::HandleMessage(message, wParam, lParam);
  }
  void OnFinalMessage(HWND hwnd) override { finalWindow = hwnd; }
  void Notify(TNotifyUI& msg) override { notified.push_back(msg.type + L":" + msg.sender->GetName()); }

  CPaintManagerUI manager;
  std::vector<UINT> seen;
  std::vector<UINT> timers;
  std::vector<int> pings;
  std::vector<std::wstring> notified;
  HWND finalWindow = nullptr;
};

// Finds the Qt widget behind a window handle by title and by exact geometry. It finds shown
// windows only, so callers call ShowWindow first.
QWidget* WidgetOf(HWND hwnd) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    RECT rect{};
    ::GetWindowRect(hwnd, &rect);
    // QRect takes a width and height where RECT holds right and bottom edges, hence the
    // subtractions.
    if (widget->isVisible() && widget->windowTitle() == "skin test" &&
        widget->geometry() == QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top))
      return widget;
  }
  return nullptr;
}

void Mouse(QWidget* widget, QEvent::Type type, QPoint at) {
  // Qt reports the buttons held after the event: none on release, the left one on press. A move
  // counts as made with the left button down, but no button caused it.
  Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
  Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

class HostWindow : public testing::Test {
 protected:
  void SetUp() override {
    // Create sends WM_CREATE before it returns, and the handler loads this skin.
    SkinFixture().File("skin.xml", kSkin).Register();
    // 430 by 430 differs from the skin's 320 by 200 on purpose of the check that the skin's size
    // wins.
    hwnd_ = window_.Create(nullptr, L"skin test", WS_THICKFRAME, 0, 0, 0, 430, 430);
    ASSERT_NE(hwnd_, nullptr);
  }
  void TearDown() override {
    // A test may have destroyed the window already, in which case the handle is null.
    if (window_.GetHWND()) ::DestroyWindow(window_.GetHWND());
    // No event loop runs between tests, so objects waiting for deleteLater are disposed of here
    // instead of lingering into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Declared before window_, so it is still there while the window is destroyed.
  TempMachine machine_;
  TestWindow window_;
  HWND hwnd_ = nullptr;
};

TEST_F(HostWindow, CreatesTakesTheSkinSizeAndServesGeometry) {
  ASSERT_GE(window_.seen.size(), 2u);
  EXPECT_EQ(window_.seen[0], UINT(WM_NCCREATE));
  EXPECT_EQ(window_.seen[1], UINT(WM_CREATE));
  RECT client{}, frame{};
  ASSERT_TRUE(::GetClientRect(hwnd_, &client));
  EXPECT_EQ(client.right, 320);
  EXPECT_EQ(client.bottom, 200);
  EXPECT_EQ(window_.manager.GetClientSize().cx, 320);
  EXPECT_EQ(::FindWindowW(L"SkinUiTestWindow", L"skin test"), hwnd_);

  window_.CenterWindow();
  ASSERT_TRUE(::GetWindowRect(hwnd_, &frame));
  QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Centring halves the spare width: an area 800 wide from 0 would give (800 - 320) / 2 = 240.
  EXPECT_EQ(frame.left, screen.left() + (screen.width() - 320) / 2);
  EXPECT_EQ(frame.bottom - frame.top, 200);
  POINT p{frame.left + 5, frame.top + 7};
  ASSERT_TRUE(::ScreenToClient(hwnd_, &p));
  // The client origin equals the window origin: despite WS_THICKFRAME no border is counted in.
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 7);

  EXPECT_FALSE(::IsWindowVisible(hwnd_));
  window_.ShowWindow(true, true);
  EXPECT_TRUE(::IsWindowVisible(hwnd_));

  ::SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 320, 258, SWP_NOMOVE | SWP_NOACTIVATE);
  EXPECT_TRUE(::GetWindowLongW(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST);
  ASSERT_TRUE(::GetClientRect(hwnd_, &client));
  EXPECT_EQ(client.bottom, 258);
  // The new size reached the manager too, not just the window.
  EXPECT_EQ(window_.manager.GetClientSize().cy, 258);
  ASSERT_TRUE(::GetWindowRect(hwnd_, &frame));
  EXPECT_EQ(frame.left, screen.left() + (screen.width() - 320) / 2);  // not moved

  LONG style = ::GetWindowLongW(hwnd_, GWL_STYLE);
  ::SetWindowLongW(hwnd_, GWL_STYLE, (style & ~WS_CAPTION) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  EXPECT_EQ(::GetWindowLongW(hwnd_, GWL_STYLE) & WS_CLIPCHILDREN, LONG(WS_CLIPCHILDREN));
  window_.ShowWindow(false);
  EXPECT_FALSE(::IsWindowVisible(hwnd_));
}

TEST_F(HostWindow, RunsPostedMessagesAndTimersUntilQuit) {
  ASSERT_NE(::SetTimer(hwnd_, 77, 20, nullptr), 0u);
  // Posts from a second thread while the loop runs on this one. The countdown 3, 2, 1, 0 takes
  // about 120 ms, which leaves the 20 ms timer time to fire before ping 0 quits.
  std::thread poster([hwnd = hwnd_] {
    for (int i = 3; i >= 0; --i) {
      ::Sleep(30);
      ::PostMessageW(hwnd, kPing, WPARAM(i), 0);
    }
  });
  CPaintManagerUI::MessageLoop();
  poster.join();
  ::KillTimer(hwnd_, 77);
  EXPECT_EQ(window_.pings, (std::vector<int>{3, 2, 1, 0}));
  ASSERT_FALSE(window_.timers.empty());
  EXPECT_EQ(window_.timers.front(), 77u);
}

TEST_F(HostWindow, TurnsQtInputIntoMessages) {
  window_.ShowWindow(true, true);
  QWidget* widget = WidgetOf(hwnd_);
  ASSERT_NE(widget, nullptr);
  // (220,110) is inside the button, which covers 200 to 260 by 100 to 130.
  Mouse(widget, QEvent::MouseMove, {220, 110});
  Mouse(widget, QEvent::MouseButtonPress, {220, 110});
  Mouse(widget, QEvent::MouseButtonRelease, {220, 110});
  EXPECT_EQ(window_.notified, (std::vector<std::wstring>{L"click:button"}));

  // A click at (20,110) puts the focus in the edit, so that the keys below go there.
  Mouse(widget, QEvent::MouseButtonPress, {20, 110});
  Mouse(widget, QEvent::MouseButtonRelease, {20, 110});
  for (QString text : {QString("C"), QString(":")}) {
    QKeyEvent key(QEvent::KeyPress, text == "C" ? Qt::Key_C : Qt::Key_Colon, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &key);
  }
  // The caret moves from behind ":" to between "C" and ":", so the backspace removes the "C".
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  QApplication::sendEvent(widget, &left);
  QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, "\b");
  QApplication::sendEvent(widget, &backspace);
  EXPECT_EQ(window_.manager.FindControl(L"edit")->GetText(), L":");
  EXPECT_NE(std::find(window_.seen.begin(), window_.seen.end(), UINT(WM_KEYDOWN)), window_.seen.end());

  QImage shown = widget->grab().toImage();
  EXPECT_EQ(shown.width(), 320);
}

// Tab is the window's key, not Qt's focus chain; Qt's Backtab (Shift+Tab) is Tab with Shift
// held, also when Qt reports no press of the Shift key itself; auto-repeat is flagged.
TEST_F(HostWindow, TabAndShiftTabMoveTheFocusInTheWindow) {
  window_.ShowWindow(true, true);
  QWidget* widget = WidgetOf(hwnd_);
  ASSERT_NE(widget, nullptr);
  auto focused = [&] {
    CControlUI* control = window_.manager.State().focused;
    return control ? control->GetName() : L"";
  };
  // Sends a key without text, as Tab and Enter are meant to work by key code. The repeat flag
  // stands for a key held down.
  auto key = [&](QEvent::Type type, int code, Qt::KeyboardModifiers modifiers, bool repeat = false) {
    QKeyEvent event(type, code, modifiers, QString(), repeat);
    QApplication::sendEvent(widget, &event);
  };
  key(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  key(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
  // With nothing focused, Tab takes the first control that accepts the focus; the label before it
  // is passed over.
  EXPECT_EQ(focused(), L"button");
  key(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  EXPECT_EQ(focused(), L"edit");
  key(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
  key(QEvent::KeyRelease, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(focused(), L"button");
  key(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);  // Shift is up again
  EXPECT_EQ(focused(), L"edit");
  // A held Enter: one press, the rest repeats (the button is focused, so a second click would show).
  key(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
  // Drops earlier notifications so that the list below holds the clicks from Enter alone.
  window_.notified.clear();
  key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, true);
  key(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  EXPECT_EQ(window_.notified, (std::vector<std::wstring>{L"click:button"}));
}

// A capture request, posted like input after a click, shows the window as the click left it:
// the same pixels the paint manager draws.
TEST_F(HostWindow, CaptureRequestsPictureTheShownWindow) {
  window_.ShowWindow(true, true);
  // The request number decides the name of the picture file, so the second request below uses
  // another number to keep the results apart.
  constexpr WPARAM kRequest = 41;
  ::PostMessageW(hwnd_, WM_LBUTTONDOWN, 0, MAKELPARAM(20, 110));
  ::PostMessageW(hwnd_, WM_LBUTTONUP, 0, MAKELPARAM(20, 110));
  ::PostMessageW(hwnd_, WM_CHAR, L'D', 1);
  ::PostMessageW(hwnd_, winlayer::CaptureMessage(), kRequest, 0);
  ::PostMessageW(hwnd_, kPing, 0, 0);
  // Posted messages are handled in order, so the click and the letter are done before the capture,
  // and ping 0 ends the loop after it.
  CPaintManagerUI::MessageLoop();
  EXPECT_EQ(window_.manager.FindControl(L"edit")->GetText(), L"D");

  QImage captured(QString::fromStdString(winlayer::CaptureFile(kRequest).string()));
  ASSERT_EQ(captured.size(), QSize(320, 200));
  std::filesystem::path drawn = machine_.root() / "drawn.png";
  ASSERT_TRUE(window_.manager.SaveSnapshot(drawn.wstring().c_str()));
  QImage expected(QString::fromStdString(drawn.string()));
  // This window is not transparent: what the skin leaves transparent shows black. Pixels
  // the paint manager left partly transparent are blended by Qt and not compared.
  captured = captured.convertToFormat(QImage::Format_ARGB32);
  // Both images need the same format with alpha for the pixel comparison.
  expected = expected.convertToFormat(QImage::Format_ARGB32);
  int differing = 0;
  for (int y = 0; y < captured.height(); ++y)
    for (int x = 0; x < captured.width(); ++x) {
      QRgb a = captured.pixel(x, y), b = expected.pixel(x, y);
      if (qAlpha(b) != 0 && qAlpha(b) != 255) continue;
      if (qAlpha(b) == 0) b = qRgb(0, 0, 0);
      // A difference of 1 per channel is allowed for rounding: 200 against 201 passes, 200 against
      // 202 counts.
      differing += std::abs(qRed(a) - qRed(b)) > 1 || std::abs(qGreen(a) - qGreen(b)) > 1 ||
                   std::abs(qBlue(a) - qBlue(b)) > 1;
    }
  EXPECT_EQ(differing, 0);

  // A hidden window cannot be pictured: the request leaves a refusal file and no image.
  window_.ShowWindow(false);
  ::PostMessageW(hwnd_, winlayer::CaptureMessage(), kRequest + 1, 0);
  ::PostMessageW(hwnd_, kPing, 0, 0);
  CPaintManagerUI::MessageLoop();
  EXPECT_FALSE(std::filesystem::exists(winlayer::CaptureFile(kRequest + 1)));
  EXPECT_TRUE(std::filesystem::exists(winlayer::CaptureRefusal(winlayer::CaptureFile(kRequest + 1))));
}

TEST_F(HostWindow, DragsByPressesTheWindowCallsCaption) {
  window_.ShowWindow(true, true);
  QWidget* widget = WidgetOf(hwnd_);
  ASSERT_NE(widget, nullptr);
  RECT before{}, after{};
  ::GetWindowRect(hwnd_, &before);
  // This window calls nothing a caption (WM_NCHITTEST's default is HTCLIENT).
  Mouse(widget, QEvent::MouseButtonPress, {50, 20});
  // Had the press started a drag, the window would have moved 30 to the right and 15 down.
  Mouse(widget, QEvent::MouseMove, {80, 35});
  Mouse(widget, QEvent::MouseButtonRelease, {80, 35});
  ::GetWindowRect(hwnd_, &after);
  EXPECT_EQ(after.left, before.left);
  // The window was asked about the press, so staying put follows from its answer.
  EXPECT_NE(std::find(window_.seen.begin(), window_.seen.end(), UINT(WM_NCHITTEST)), window_.seen.end());
}

TEST_F(HostWindow, DestroyingEndsWithTheFinalMessage) {
  // Destruction completes inside this call: the final message has arrived and the object's handle
  // is cleared when it returns.
  ASSERT_TRUE(::DestroyWindow(hwnd_));
  EXPECT_EQ(window_.finalWindow, hwnd_);
  EXPECT_EQ(window_.GetHWND(), nullptr);
  EXPECT_FALSE(::IsWindow(hwnd_));
  auto destroy = std::find(window_.seen.begin(), window_.seen.end(), UINT(WM_DESTROY));
  ASSERT_NE(destroy, window_.seen.end());
  EXPECT_EQ(window_.seen.back(), UINT(WM_NCDESTROY));
}

TEST(HostWindowLifetime, AWindowObjectDestroyedFirstTakesItsWindowAlong) {
  TempMachine machine;
  SkinFixture().File("skin.xml", kSkin).Register();
  // Kept outside the block so the handle can still be tested once the window object is gone.
  HWND hwnd = nullptr;
  {
    TestWindow window;
    hwnd = window.Create(nullptr, L"skin test", 0, 0);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(::IsWindow(hwnd));
  }
  EXPECT_FALSE(::IsWindow(hwnd));
}

}  // namespace
