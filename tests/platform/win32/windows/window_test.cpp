// Plain windows of this process: creation and destruction messages, dispatch, sending
// between threads, window timers, texts, geometry and window longs.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "temp_machine.h"
#include "win32/api.h"

namespace {

// Creates simple windows in this process and checks how messages, timers, titles, geometry and
// window longs behave. A shared window procedure logs each message it gets together with the
// thread it ran on, and the tests compare that log with what they expect. The fixture registers
// the window class before each test and removes it afterwards; tests clear the log after creating
// a window, so that creation messages do not mix with those under test.
struct Seen {
  UINT message;
  WPARAM wParam;
  DWORD thread;
};

// Has no lock: where a second thread is involved, either its send runs on the window's thread or
// the test thread is waiting for it to end, so two threads do not append at once.
std::vector<Seen> g_seen;
LPVOID g_createParam = nullptr;
// Makes the procedure reject WM_CREATE, which makes CreateWindowExW fail.
bool g_failCreate = false;

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  g_seen.push_back({message, wParam, GetCurrentThreadId()});
  if (message == WM_NCCREATE || message == WM_CREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    // Both creation messages carry a CREATESTRUCTW, and its lpCreateParams is the last argument
    // given to CreateWindowExW.
    g_createParam = create->lpCreateParams;
    if (message == WM_CREATE && g_failCreate) return -1;
  }
  // Doubling gives a result that depends on the argument, so a sender can tell that its own call
  // was answered: 21 gives 42 and 50 gives 100.
  if (message == WM_USER + 5) return static_cast<LRESULT>(wParam * 2);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class PlainWindows : public ::testing::Test {
 protected:
  // The log and the failure switch are globals that outlive a test, so they are reset here.
  void SetUp() override {
    g_seen.clear();
    g_failCreate = false;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.lpszClassName = L"PlainTestWindow";
    atom_ = RegisterClassExW(&windowClass);
  }
  // Without this the next SetUp would fail to register the same class name.
  void TearDown() override { UnregisterClassW(L"PlainTestWindow", nullptr); }

  HWND Create(LPCWSTR title, LPVOID param = nullptr) {
    return CreateWindowExW(0, L"PlainTestWindow", title, WS_OVERLAPPED, 10, 20, 300, 200, nullptr, nullptr, nullptr,
                           param);
  }

  std::vector<UINT> Messages() const {
    std::vector<UINT> messages;
    for (const auto& seen : g_seen) messages.push_back(seen.message);
    return messages;
  }

  TempMachine machine_;
  ATOM atom_ = 0;
};

TEST_F(PlainWindows, CreationAndDestructionMessages) {
  EXPECT_NE(atom_, 0);
  WNDCLASSEXW again{};
  again.cbSize = sizeof again;
  again.lpfnWndProc = Procedure;
  // Class names compare without case, so this counts as the class that SetUp registered.
  again.lpszClassName = L"plaintestwindow";
  EXPECT_EQ(RegisterClassExW(&again), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

  int marker = 0;
  HWND hwnd = Create(L"First", &marker);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));
  EXPECT_EQ(g_createParam, &marker);
  EXPECT_TRUE(IsWindow(hwnd));
  g_seen.clear();
  EXPECT_TRUE(DestroyWindow(hwnd));
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(hwnd));
  // The handle is dead after the first call, so destroying it again fails with an error and sends
  // no further messages.
  EXPECT_FALSE(DestroyWindow(hwnd));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));

  g_failCreate = true;
  EXPECT_EQ(Create(L"Refused"), nullptr);
  // A window whose creation was refused must not stay findable by its title.
  EXPECT_EQ(FindWindowW(nullptr, L"Refused"), nullptr);
  EXPECT_EQ(CreateWindowExW(0, L"NoSuchClass", L"x", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST_F(PlainWindows, PostedMessagesAreDispatchedToTheProcedureAndSentOnesCalledDirectly) {
  HWND hwnd = Create(L"Dispatch");
  g_seen.clear();
  // A send on the window's own thread calls the procedure at once, without the queue: the log has
  // one entry before any message is read.
  EXPECT_EQ(SendMessageW(hwnd, WM_USER + 5, 21, 0), 42);
  ASSERT_EQ(g_seen.size(), 1u);
  ASSERT_TRUE(PostMessageW(hwnd, WM_USER + 6, 7, 0));
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, hwnd, 0, 0, PM_REMOVE));
  // Peeking does not call the procedure; the log grows to two entries after DispatchMessageW.
  EXPECT_EQ(msg.hwnd, hwnd);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 6));
  DispatchMessageW(&msg);
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[1].message, static_cast<UINT>(WM_USER + 6));
  EXPECT_EQ(g_seen[1].wParam, 7u);

  // WM_CLOSE's default handling destroys the window.
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  DispatchMessageW(&msg);
  EXPECT_FALSE(IsWindow(hwnd));
}

struct SendFromOtherThread {
  HWND hwnd;
  LRESULT result = 0;
};

TEST_F(PlainWindows, SendFromAnotherThreadRunsOnTheWindowsThread) {
  HWND hwnd = Create(L"Sent to");
  g_seen.clear();
  SendFromOtherThread state{hwnd};
  HANDLE sender = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        auto* s = static_cast<SendFromOtherThread*>(p);
        s->result = SendMessageW(s->hwnd, WM_USER + 5, 50, 0);
        return 0;
      },
      &state, 0, nullptr);
  // The send waits until this thread reads its queue.
  EXPECT_EQ(WaitForSingleObject(sender, 100), static_cast<DWORD>(WAIT_TIMEOUT));
  // The sender is still blocked and the procedure has not run, as this thread has not read its
  // queue yet.
  EXPECT_TRUE(g_seen.empty());
  DWORD got = MsgWaitForMultipleObjects(1, &sender, FALSE, 30000, QS_ALLINPUT);
  // Index 1 is one past the single handle and stands for input in the queue; WAIT_OBJECT_0 would
  // mean that the sender had ended.
  EXPECT_EQ(got, WAIT_OBJECT_0 + 1);
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // handles the sent message
  EXPECT_EQ(WaitForSingleObject(sender, 30000), WAIT_OBJECT_0);
  EXPECT_EQ(state.result, 100);
  ASSERT_EQ(g_seen.size(), 1u);
  // The procedure ran on the thread that owns the window, although the other thread made the call.
  EXPECT_EQ(g_seen[0].thread, GetCurrentThreadId());
  CloseHandle(sender);
  DestroyWindow(hwnd);
}

TEST_F(PlainWindows, WindowTimersKeepTheirIdAndEndWithTheWindow) {
  HWND hwnd = Create(L"Timed");
  EXPECT_EQ(SetTimer(hwnd, 12345, 20, nullptr), 12345u);
  g_seen.clear();
  MSG msg;
  ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(msg.hwnd, hwnd);
  EXPECT_EQ(msg.wParam, 12345u);
  DispatchMessageW(&msg);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_TIMER));
  DestroyWindow(hwnd);
  // Three periods of 20 ms, long enough for a surviving timer to show up in the peek that follows.
  Sleep(60);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(SetTimer(hwnd, 1, 20, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(PlainWindows, TitleGeometryAndLongs) {
  HWND hwnd = Create(L"Before");
  EXPECT_TRUE(SetWindowTextW(hwnd, L"After"));
  EXPECT_EQ(FindWindowW(nullptr, L"after"), hwnd);
  EXPECT_EQ(FindWindowW(nullptr, L"Before"), nullptr);
  wchar_t text[4];
  EXPECT_EQ(GetWindowTextW(hwnd, text, 4), 3);  // cut to the buffer
  EXPECT_STREQ(text, L"Aft");
  // The length is that of the whole title, whatever was cut off when reading it into the small
  // buffer.
  EXPECT_EQ(GetWindowTextLengthW(hwnd), 5);

  RECT rect;
  ASSERT_TRUE(GetWindowRect(hwnd, &rect));
  EXPECT_EQ(rect.left, 10);
  // Right and bottom are position plus size: top 20 and height 200 give 220.
  EXPECT_EQ(rect.bottom, 220);
  // SWP_NOMOVE makes the zero position count for nothing, so top stays 20 and the new height gives
  // 20 + 258 = 278. HWND_TOPMOST shows up as a style bit, checked below.
  ASSERT_TRUE(SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 300, 258, SWP_NOMOVE | SWP_NOACTIVATE));
  GetWindowRect(hwnd, &rect);
  EXPECT_EQ(rect.top, 20);
  EXPECT_EQ(rect.bottom, 278);
  EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
  GetClientRect(hwnd, &rect);
  // The client area is as large as the window, with nothing taken off for a frame.
  EXPECT_EQ(rect.right, 300);
  EXPECT_EQ(rect.bottom, 258);
  POINT point{15, 30};
  ScreenToClient(hwnd, &point);
  // Client coordinates count from the window's corner at (10, 20): 15 - 10 = 5 and 30 - 20 = 10.
  // ClientToScreen adds the corner back.
  EXPECT_EQ(point.x, 5);
  EXPECT_EQ(point.y, 10);
  ClientToScreen(hwnd, &point);
  EXPECT_EQ(point.x, 15);
  MoveWindow(hwnd, 1, 2, 3, 4, TRUE);
  GetWindowRect(hwnd, &rect);
  // MoveWindow takes width and height, the rectangle holds edges: 1 + 3 = 4 and 2 + 4 = 6.
  EXPECT_EQ(rect.right, 4);
  EXPECT_EQ(rect.bottom, 6);

  EXPECT_FALSE(IsWindowVisible(hwnd));
  // ShowWindow returns whether the window was visible before, so showing a hidden one gives false
  // and hiding it again gives true.
  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_TRUE(GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE);
  EXPECT_TRUE(ShowWindow(hwnd, SW_HIDE));

  // The return value is the previous one, zero for a window whose user data was not set yet.
  EXPECT_EQ(SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0x1234), 0);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), 0x1234);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(Procedure));
  EXPECT_EQ(GetWindowLongW(hwnd, 400), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  DestroyWindow(hwnd);
}

TEST_F(PlainWindows, AThreadsWindowsEndWithIt) {
  HWND hwnd = nullptr;
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        *static_cast<HWND*>(p) = CreateWindowExW(0, L"PlainTestWindow", L"Short-lived", 0, 0, 0, 1, 1, nullptr,
                                                 nullptr, nullptr, nullptr);
        return 0;
      },
      &hwnd, 0, nullptr);
  // Waiting serves two ends: the handle has been written by then, and the thread that owned the
  // window is gone.
  WaitForSingleObject(thread, 30000);
  CloseHandle(thread);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(FindWindowW(nullptr, L"Short-lived"), nullptr);
  EXPECT_FALSE(DestroyWindow(hwnd));
}

}  // namespace
