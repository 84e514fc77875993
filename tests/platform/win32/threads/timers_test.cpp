// Thread timers: the id they are given, WM_TIMER generation and killing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>

#include "win32/api.h"

namespace {

void OnFreshThread(std::function<void()> body) {
  HANDLE thread = CreateThread(
      nullptr, 0, [](LPVOID p) -> DWORD { (*static_cast<std::function<void()>*>(p))(); return 0; }, &body, 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, 60000), WAIT_OBJECT_0);
  CloseHandle(thread);
}

TEST(ThreadTimers, WmTimerCarriesTheReturnedIdAndCoalesces) {
  OnFreshThread([] {
    constexpr UINT kPeriod = 100;
    UINT_PTR first = SetTimer(nullptr, 4660, kPeriod, nullptr);
    UINT_PTR second = SetTimer(nullptr, 4660, kPeriod, nullptr);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);  // the requested id does not name a thread timer: each gets its own
    EXPECT_TRUE(KillTimer(nullptr, second));
    EXPECT_EQ(SetTimer(nullptr, first, kPeriod, nullptr), first);  // an existing id is replaced, not added

    MSG msg;
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.wParam, first);
    EXPECT_EQ(msg.hwnd, nullptr);

    Sleep(6 * kPeriod);  // periods pass unread: still one WM_TIMER
    PostMessageW(nullptr, WM_APP, 0, 0);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP));  // posted messages come before timers
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    auto taken = std::chrono::steady_clock::now();
    bool another = PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
    if (std::chrono::steady_clock::now() - taken < std::chrono::milliseconds(kPeriod)) {
      EXPECT_FALSE(another);  // within a period of taking it, nothing more is due
    }

    EXPECT_TRUE(KillTimer(nullptr, first));
    EXPECT_FALSE(KillTimer(nullptr, first));
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    Sleep(2 * kPeriod);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  });
}

std::atomic<int> g_procCalls{0};
UINT_PTR g_procId = 0;

void CALLBACK CountCall(HWND hwnd, UINT message, UINT_PTR id, DWORD) {
  if (hwnd == nullptr && message == WM_TIMER && id == g_procId) ++g_procCalls;
}

TEST(ThreadTimers, DispatchCallsTheTimerProcedure) {
  OnFreshThread([] {
    g_procId = SetTimer(nullptr, 0, 10, CountCall);
    MSG msg;
    while (g_procCalls < 3 && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    KillTimer(nullptr, g_procId);
    EXPECT_EQ(g_procCalls, 3);
  });
}

TEST(ThreadTimers, AnotherThreadCannotKillAThreadTimer) {
  UINT_PTR id = 0;
  OnFreshThread([&] { id = SetTimer(nullptr, 0, 1000, nullptr); });
  OnFreshThread([&] { EXPECT_FALSE(KillTimer(nullptr, id)); });
}

}  // namespace
