// Thread message queues: when they exist, order, filters, quitting, limits, wake-ups.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <functional>
#include <vector>

#include "win32/api.h"
#include "win32/ext/hostwindow.h"

namespace {

// Runs `body` on a new thread of the layer, so each test starts without a queue.
void OnFreshThread(std::function<void()> body) {
  // The body is passed by address and not copied, so the thread must end before this function
  // returns and the parameter dies. The lambda captures nothing, which lets it convert to the
  // plain function pointer CreateThread takes.
  HANDLE thread = CreateThread(
      nullptr, 0, [](LPVOID p) -> DWORD { (*static_cast<std::function<void()>*>(p))(); return 0; }, &body, 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, 60000), WAIT_OBJECT_0);
  CloseHandle(thread);
}

// Shared by a test and its MessageLoop thread. The thread stays without a queue until go is set,
// and queueReady tells the test that posting can now succeed. The vector and getResult have no
// lock, so the test reads them only after the thread has ended.
struct Worker {
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE queueReady = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::vector<MSG> received;
  // Starts at a value other than the expected 0, so a loop that never finished is noticed.
  int getResult = 99;
  ~Worker() {
    CloseHandle(go);
    CloseHandle(queueReady);
  }
};

// Collects messages until GetMessageW returns 0 for WM_QUIT or -1 for an error, then records that
// result.
DWORD WINAPI MessageLoop(LPVOID parameter) {
  auto* worker = static_cast<Worker*>(parameter);
  WaitForSingleObject(worker->go, INFINITE);
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // creates the queue
  SetEvent(worker->queueReady);
  int result;
  while ((result = GetMessageW(&msg, nullptr, 0, 0)) > 0) worker->received.push_back(msg);
  worker->getResult = result;
  // The loop body does not run for the message that ends it, so WM_QUIT is stored here and its
  // exit code can be checked.
  worker->received.push_back(msg);
  return 0;
}

TEST(MessageQueues, PostsFailBeforeTheQueueExistsThenArriveInOrder) {
  Worker worker;
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, MessageLoop, &worker, 0, &id);
  // The thread is still held back by go and has made no queue, so the post has to fail.
  EXPECT_FALSE(PostThreadMessageW(id, WM_USER + 1, 1, 2));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
  SetEvent(worker.go);
  ASSERT_EQ(WaitForSingleObject(worker.queueReady, 30000), WAIT_OBJECT_0);
  for (WPARAM i = 0; i < 100; ++i) ASSERT_TRUE(PostThreadMessageW(id, WM_USER + 100, i, static_cast<LPARAM>(i * 2)));
  ASSERT_TRUE(PostThreadMessageW(id, WM_QUIT, 3, 0));
  ASSERT_EQ(WaitForSingleObject(thread, 30000), WAIT_OBJECT_0);
  CloseHandle(thread);

  // The 100 posted messages plus the closing WM_QUIT.
  ASSERT_EQ(worker.received.size(), 101u);
  for (WPARAM i = 0; i < 100; ++i) {
    EXPECT_EQ(worker.received[i].message, static_cast<UINT>(WM_USER + 100));
    EXPECT_EQ(worker.received[i].wParam, i);
    EXPECT_EQ(worker.received[i].lParam, static_cast<LPARAM>(i * 2));
    EXPECT_EQ(worker.received[i].hwnd, nullptr);
  }
  EXPECT_EQ(worker.getResult, 0);
  EXPECT_EQ(worker.received.back().message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(worker.received.back().wParam, 3u);
  // The thread has ended: its queue is gone.
  EXPECT_FALSE(PostThreadMessageW(id, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
}

// The limit applies to messages waiting in the queue, not to the total ever posted: taking one out
// makes room for one more.
TEST(MessageQueues, HoldsTenThousandPostedMessages) {
  OnFreshThread([] {
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    DWORD self = GetCurrentThreadId();
    for (int i = 0; i < 10000; ++i) ASSERT_TRUE(PostThreadMessageW(self, WM_APP, static_cast<WPARAM>(i), 0));
    EXPECT_FALSE(PostThreadMessageW(self, WM_APP, 10000, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
    // A WM_QUIT posted this way needs a place in the queue like other messages, so it is refused
    // too.
    EXPECT_FALSE(PostThreadMessageW(self, WM_QUIT, 0, 0));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_TRUE(PostThreadMessageW(self, WM_APP, 10000, 0));
    // Starts at 1 for the message already taken. After one removal and one more post, 10000 are
    // left, which gives 10001. The last, failing peek leaves msg alone, so it still holds the
    // newest message.
    int count = 1;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ++count;
    EXPECT_EQ(count, 10001);
    EXPECT_EQ(msg.wParam, 10000u);
  });
}

TEST(MessageQueues, PeekFiltersRemovalAndQuitOrder) {
  OnFreshThread([] {
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    // Requested before the two posts, yet delivered later than a posted message that matches the
    // filter.
    PostQuitMessage(5);
    PostMessageW(nullptr, WM_USER + 1, 1, 0);
    PostMessageW(nullptr, WM_USER + 2, 2, 0);

    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    // The range picks the second message out of turn and leaves WM_USER + 1 in the queue.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    // The quit request passes any range filter, but only after the posted messages.
    ASSERT_TRUE(PeekMessageW(&msg, reinterpret_cast<HWND>(-1), WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 5u);
    // WM_USER + 1 was passed over by both filtered calls and is still waiting. The quit request is
    // used up by now, so the result is TRUE.
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    // An error gives -1, which a plain truth test would take for a message; this is why
    // MessageLoop compares with > 0.
    EXPECT_EQ(GetMessageW(&msg, reinterpret_cast<HWND>(0x12345678), 0, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  });
}

TEST(MessageQueues, MsgWaitWakesForPostedInputAndObjects) {
  OnFreshThread([] {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 20, QS_ALLINPUT), static_cast<DWORD>(WAIT_TIMEOUT));
    PostMessageW(nullptr, WM_APP, 0, 0);
    // With one handle, index 0 stands for the event and index 1, the handle count, for queue
    // input.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 30000, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
    MSG msg;
    // Empties the queue, so that only the event can end the next wait.
    PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
    SetEvent(event);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 30000, QS_ALLINPUT), WAIT_OBJECT_0);
    CloseHandle(event);
  });
}

// A zero timeout makes poll report the present state without blocking; 1 is the number of ready
// descriptors.
bool Readable(int fd) {
  pollfd entry{fd, POLLIN, 0};
  return poll(&entry, 1, 0) == 1;
}

TEST(MessageQueues, WakeDescriptorFollowsTheQueue) {
  OnFreshThread([] {
    int fd = winlayer::ext::QueueWakeFd();
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(Readable(fd));
    PostMessageW(nullptr, WM_APP, 0, 0);
    EXPECT_TRUE(Readable(fd));
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
    EXPECT_FALSE(Readable(fd));

    // Readable once the timer is due, not before; checked only while surely not yet due.
    constexpr auto kPeriod = std::chrono::milliseconds(200);
    UINT_PTR timer = SetTimer(nullptr, 0, static_cast<UINT>(kPeriod.count()), nullptr);
    auto set = std::chrono::steady_clock::now();
    // The descriptor is sampled before the clock is read again, so a run delayed past the period
    // skips the check instead of failing it.
    bool early = Readable(fd);
    if (std::chrono::steady_clock::now() - set < kPeriod) {
      EXPECT_FALSE(early);
    }
    pollfd entry{fd, POLLIN, 0};
    EXPECT_EQ(poll(&entry, 1, 30000), 1);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    // The timer has to go before the last check, or its next period would make the descriptor
    // readable again.
    KillTimer(nullptr, timer);
    EXPECT_FALSE(Readable(fd));
  });
}

}  // namespace
