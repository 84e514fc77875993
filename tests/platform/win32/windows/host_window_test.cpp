// A toolkit's host window: messages, geometry served on the window's thread, directory.
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "child_process.h"
#include "temp_machine.h"
#include "win32/api.h"
#include "win32/ext/hostwindow.h"

namespace {

class FakeHost : public winlayer::ext::HostWindow {
 public:
  LRESULT HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM) override {
    messages.push_back(message);
    lastWParam = wParam;
    // The 77 is a value the test can recognise, proving that SendMessageW returns the host's own
    // answer.
    return message == WM_USER ? 77 : 0;
  }
  BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) override {
    positionThread = GetCurrentThreadId();
    topmost = insertAfter == HWND_TOPMOST;
    // Moving keeps the size and resizing keeps the corner, in that order, so the resize starts
    // from the new corner. With SWP_NOMOVE and 480 by 302, {100, 100, 580, 460} becomes {100, 100,
    // 580, 402}.
    if (!(flags & SWP_NOMOVE)) rect = RECT{x, y, x + (rect.right - rect.left), y + (rect.bottom - rect.top)};
    if (!(flags & SWP_NOSIZE)) rect = RECT{rect.left, rect.top, rect.left + cx, rect.top + cy};
    return TRUE;
  }
  RECT WindowRect() override { return rect; }
  RECT ClientRect() override { return RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top}; }
  // The client area starts at the window's own corner, as if there were no frame, so screen point
  // (110, 120) maps to (10, 20).
  POINT ClientOrigin() override { return POINT{rect.left, rect.top}; }
  BOOL Show(int command) override {
    BOOL was = visible;
    visible = command != SW_HIDE;
    // Returns the earlier visibility, as ShowWindow does, not whether the call succeeded.
    return was;
  }
  BOOL IsVisible() override { return visible; }
  void TitleChanged(const std::wstring& value) override { title = value; }
  void LongChanged(int index, LONG_PTR value) override { longs.emplace_back(index, value); }
  bool SaveImage(const std::filesystem::path& pngFile) override {
    // A hidden window writes no file and does not advance the picture count, which the capture
    // test relies on.
    if (!visible) return false;
    std::ofstream(pngFile) << "picture " << ++pictures;
    return true;
  }

  std::vector<UINT> messages;
  WPARAM lastWParam = 0;
  std::atomic<DWORD> positionThread{0};
  bool topmost = false;
  RECT rect{100, 100, 580, 460};
  BOOL visible = FALSE;
  std::wstring title;
  std::vector<std::pair<int, LONG_PTR>> longs;
  int pictures = 0;
};

// Looks the title up from a second process, so a match shows that the window is visible outside
// this one. The result is the handle and the title read back, "none" when no window matches, or an
// empty string when the helper printed nothing.
std::string FindInChild(const std::string& title) {
  auto child = ChildProcess::Start({WINDOWS_HELPER, "find", title});
  auto line = child->ReadLine();
  child->Wait();
  return line.value_or("");
}

TEST(HostWindows, AreWindowsLikeAnyOther) {
  TempMachine machine;
  FakeHost host;
  HWND hwnd = winlayer::ext::RegisterHostWindow({L"UIOXInstallMainFrame", L"Corvexa", WS_THICKFRAME, 0, &host});
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(FindWindowW(L"uioxinstallmainframe", nullptr), hwnd);
  std::string handle = std::to_string(reinterpret_cast<uintptr_t>(hwnd));
  EXPECT_EQ(FindInChild("Corvexa"), handle + " Corvexa");

  // Posted messages and window timers come back through DispatchMessageW.
  PostMessageW(hwnd, WM_USER + 1234, 55, 0);
  // A window timer keeps the id it was given, and SetTimer returns that id. The posted message is
  // already queued, so it is fetched before WM_TIMER.
  EXPECT_EQ(SetTimer(hwnd, 12345, 10, nullptr), 12345u);
  MSG msg;
  ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
  DispatchMessageW(&msg);
  ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
  DispatchMessageW(&msg);
  // Stopped here because a timer firing every 10 ms would keep waking the wait loop further down.
  KillTimer(hwnd, 12345);
  EXPECT_EQ(host.messages, (std::vector<UINT>{WM_USER + 1234, WM_TIMER}));
  EXPECT_EQ(SendMessageW(hwnd, WM_USER, 0, 0), 77);

  // Geometry asked for on another thread is served on the window's thread.
  HANDLE resizer = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        HWND target = static_cast<HWND>(p);
        RECT rect;
        GetWindowRect(target, &rect);
        // SWP_NOMOVE makes the position arguments irrelevant. The height goes from 360 to 360 - 58
        // = 302, which is checked after the thread has ended.
        SetWindowPos(target, HWND_TOPMOST, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top - 58,
                     SWP_NOMOVE | SWP_NOACTIVATE);
        return 0;
      },
      hwnd, 0, nullptr);
  // WAIT_OBJECT_0 + 1 means that something waits in this thread's queue, and the peek serves it
  // without removing posted messages. Without this pumping the resizer would stay blocked in its
  // call. The loop ends when the thread finishes or the wait times out.
  while (MsgWaitForMultipleObjects(1, &resizer, FALSE, 30000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
  CloseHandle(resizer);
  EXPECT_EQ(host.positionThread, GetCurrentThreadId());
  EXPECT_TRUE(host.topmost);
  RECT rect;
  GetWindowRect(hwnd, &rect);
  EXPECT_EQ(rect.bottom - rect.top, 302);
  POINT point{110, 120};
  ScreenToClient(hwnd, &point);
  EXPECT_EQ(point.x, 10);
  EXPECT_EQ(point.y, 20);

  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_TRUE(SetWindowTextW(hwnd, L"科维萨"));
  EXPECT_EQ(host.title, L"科维萨");
  EXPECT_EQ(FindInChild("科维萨"), handle + " 科维萨");
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, 99);
  EXPECT_EQ(host.longs, (std::vector<std::pair<int, LONG_PTR>>{{GWLP_USERDATA, 99}}));

  // Cleared so that the comparison sees nothing but the messages of the destruction.
  host.messages.clear();
  EXPECT_TRUE(DestroyWindow(hwnd));
  EXPECT_EQ(host.messages, (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(FindInChild("科维萨"), "none");
}

// `winlayer capture` posts its request, so the window draws on its own thread when it
// reads its queue; the tool hands the picture on, or fails when the window cannot draw.
TEST(HostWindows, CaptureAsksTheHostForAPicture) {
  TempMachine machine;
  FakeHost host;
  HWND hwnd = winlayer::ext::RegisterHostWindow({L"Frame", L"Pictured", 0, 0, &host});
  // Plays the window's side of one capture: a single GetMessageW takes the tool's request and
  // dispatching it makes the host draw. Waiting for the tool must come after that, since its exit
  // code depends on the answer.
  auto capture = [&](const std::filesystem::path& file) {
    auto tool = ChildProcess::Start({WINLAYER_TOOL, "capture", "Pictured", file.string(), "20"});
    MSG msg;
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    DispatchMessageW(&msg);
    EXPECT_TRUE(host.messages.empty()) << "the request is not the window's own message";
    return tool->Wait();
  };
  std::filesystem::path file = machine.root() / "shown.png";
  EXPECT_EQ(capture(file), 1) << "a hidden window draws nothing";
  EXPECT_FALSE(std::filesystem::exists(file));

  ShowWindow(hwnd, SW_SHOW);
  // The numbers start at 1 because the refused attempt above was not counted. The second round
  // also shows that an existing file is replaced, not kept or appended to.
  for (int picture : {1, 2}) {
    EXPECT_EQ(capture(file), 0);
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    EXPECT_EQ(text.str(), "picture " + std::to_string(picture));
  }
  // Nothing may stay behind in the exchange folder, neither from the two pictures nor from the
  // refused request.
  EXPECT_TRUE(std::filesystem::is_empty(machine.root() / "captures"));
  DestroyWindow(hwnd);
}

TEST(HostWindows, UnregisterRemovesWithoutMessages) {
  TempMachine machine;
  FakeHost host;
  HWND hwnd = winlayer::ext::RegisterHostWindow({L"Frame", L"Going", 0, 0, &host});
  // Unlike DestroyWindow, this takes the window away without sending the host WM_DESTROY or
  // WM_NCDESTROY.
  winlayer::ext::UnregisterHostWindow(hwnd);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(IsWindow(hwnd));
  // A window without a host object is refused with a null handle.
  EXPECT_EQ(winlayer::ext::RegisterHostWindow({L"Frame", L"Nothing", 0, 0, nullptr}), nullptr);
}

}  // namespace
