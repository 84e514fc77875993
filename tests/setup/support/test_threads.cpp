// The worker thread protocol of CBaseThread and CMessageThread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "support/message_thread.h"
#include "support/scoped_handle.h"
#include "win32/api.h"

// At namespace scope, so its type name is just its class name.
class NamedWorker : public CBaseThread {};

namespace {

constexpr DWORD kLongWait = 30000;

// A plain worker that runs until a stop is requested, or ends at once when told to.
class PollingWorker : public CBaseThread {
 public:
  bool endAtOnce = false;
  bool stopItself = false;
  std::atomic<bool> stopRequestedAtStart{true};
  std::atomic<int> stopFromWorker{0};

  using CBaseThread::StopEvent;
  using CBaseThread::ThreadHandle;

 protected:
  DWORD Run(void*) override {
    stopRequestedAtStart = IsStopRequested();
    if (stopItself) stopFromWorker = Stop();
    while (!endAtOnce && !IsStopRequested()) Sleep(5);
    return 0;
  }
};

// A message thread that counts what it handles and passes synchronous calls on.
class CountingMessageThread : public CMessageThread {
 public:
  static constexpr UINT kPing = WM_APP + 1;
  static constexpr UINT kAdd = WM_APP + 2;
  static constexpr UINT kStopYourself = WM_APP + 3;
  static constexpr UINT kHold = WM_APP + 4;
  std::atomic<int> pings{0};
  std::atomic<int> adds{0};
  std::atomic<int> stopFromWorker{0};
  bool serveSyncCalls = true;
  HANDLE release = nullptr;  // kHold keeps the worker until this event is set

  using CBaseThread::ThreadHandle;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled) override {
    switch (message) {
      case kPing:
        ++pings;
        return 0;
      case kAdd:
        ++adds;
        *handled = TRUE;
        return LRESULT(wParam + WPARAM(lParam));
      case kStopYourself:
        stopFromWorker = Stop();
        return 0;
      case kHold:
        WaitForSingleObject(release, INFINITE);
        return 0;
      default:
        return serveSyncCalls ? CMessageThread::OnMessage(message, wParam, lParam, handled) : 0;
    }
  }
};

bool WaitForEnd(HANDLE thread) { return WaitForSingleObject(thread, kLongWait) == WAIT_OBJECT_0; }

TEST(BaseThread, StartTwiceStartsOneWorker) {
  PollingWorker worker;
  ASSERT_EQ(worker.Start("twice", nullptr), S_OK);
  const DWORD id = worker.GetWorkerThreadId();
  EXPECT_NE(id, 0u);
  EXPECT_EQ(worker.Start("twice", nullptr), S_FALSE);
  EXPECT_EQ(worker.GetWorkerThreadId(), id);
  EXPECT_TRUE(worker.IsRunning());
  EXPECT_EQ(worker.Stop(), 0);
  EXPECT_FALSE(worker.IsRunning());
  EXPECT_EQ(worker.GetWorkerThreadId(), id);  // kept until the next start
}

TEST(BaseThread, StopWithoutAWorkerOrAfterItEndedReturns1) {
  PollingWorker idle;
  EXPECT_EQ(idle.Stop(), 1);
  EXPECT_EQ(idle.RequestStop(), 1);

  PollingWorker ended;
  ended.endAtOnce = true;
  ASSERT_EQ(ended.Start(nullptr, nullptr), S_OK);
  ASSERT_TRUE(WaitForEnd(ended.ThreadHandle()));
  EXPECT_EQ(ended.Stop(), 1);
  EXPECT_EQ(ended.ThreadHandle(), nullptr);
  EXPECT_FALSE(ended.IsRunning());
}

TEST(BaseThread, StopFromTheWorkerItselfAbortsButTheRequestStands) {
  PollingWorker worker;
  worker.stopItself = true;
  ASSERT_EQ(worker.Start(nullptr, nullptr), S_OK);
  ASSERT_TRUE(WaitForEnd(worker.ThreadHandle()));  // it ends by polling IsStopRequested
  EXPECT_EQ(worker.stopFromWorker.load(), E_ABORT);
  EXPECT_EQ(worker.Stop(), 1);
}

TEST(BaseThread, RestartReusesTheStopEventReset) {
  PollingWorker worker;
  ASSERT_EQ(worker.Start(nullptr, nullptr), S_OK);
  const HANDLE stopEvent = worker.StopEvent();
  ASSERT_NE(stopEvent, nullptr);
  EXPECT_EQ(worker.RequestStop(), 0);
  ASSERT_TRUE(WaitForEnd(worker.ThreadHandle()));

  ASSERT_EQ(worker.Start(nullptr, nullptr), S_OK);
  EXPECT_EQ(worker.StopEvent(), stopEvent);
  for (int i = 0; i < 1000 && worker.IsRunning() && worker.stopRequestedAtStart; ++i) Sleep(10);
  EXPECT_FALSE(worker.stopRequestedAtStart.load());
  EXPECT_TRUE(worker.IsRunning());
  EXPECT_EQ(worker.Stop(), 0);
  EXPECT_EQ(worker.StopEvent(), nullptr);
}

TEST(BaseThread, ThreadNameIsModuleClassAndName) {
  NamedWorker worker;
  EXPECT_STREQ(worker.BuildThreadName(nullptr), "test_setup_support_NamedWorker_");
  EXPECT_STREQ(worker.BuildThreadName("log"), "test_setup_support_NamedWorker_log");
  EXPECT_EQ(std::wstring(worker.GetWideThreadName()), L"test_setup_support_NamedWorker_log");
  const std::string longName(200, 'x');
  EXPECT_EQ(std::string(worker.BuildThreadName(longName.c_str())).size(), 126u);
  EXPECT_STREQ(worker.GetClassTag(), L"BaseThread");
}

TEST(MessageThread, MessagePostedRightAfterStartIsDelivered) {
  CountingMessageThread thread;
  ASSERT_EQ(thread.Start(nullptr, nullptr), S_OK);
  EXPECT_TRUE(thread.PostToThread(CountingMessageThread::kPing, 0, 0));
  EXPECT_EQ(thread.Stop(), 0);  // WM_QUIT comes behind the ping
  EXPECT_EQ(thread.pings.load(), 1);
  EXPECT_FALSE(thread.PostToThread(CountingMessageThread::kPing, 0, 0));
  EXPECT_STREQ(thread.GetClassTag(), L"MessageThread");
}

TEST(MessageThread, SynchronousCallIsAnsweredOnce) {
  CountingMessageThread thread;
  ASSERT_EQ(thread.Start(nullptr, nullptr), S_OK);
  LRESULT result = 0;
  ASSERT_TRUE(thread.CallOnThread(CountingMessageThread::kAdd, 40, 2, &result));
  EXPECT_EQ(result, 42);
  EXPECT_EQ(thread.adds.load(), 1);
  EXPECT_EQ(thread.Stop(), 0);
  EXPECT_EQ(thread.adds.load(), 1);
}

TEST(MessageThread, UnservedSynchronousCallEndsWithTheWorker) {
  CountingMessageThread thread;
  thread.serveSyncCalls = false;
  ASSERT_EQ(thread.Start(nullptr, nullptr), S_OK);
  std::atomic<int> outcome{-1};
  std::thread caller([&] {
    LRESULT result = 0;
    outcome = thread.CallOnThread(CountingMessageThread::kAdd, 1, 2, &result) ? 1 : 0;
  });
  Sleep(100);
  // The worker ends (its handle stays open until Stop), so the caller stops waiting.
  EXPECT_EQ(thread.RequestStop(), 0);
  caller.join();
  EXPECT_EQ(outcome.load(), 0);
  EXPECT_EQ(thread.adds.load(), 0);
  EXPECT_EQ(thread.Stop(), 1);
}

TEST(MessageThread, StopFromTheWorkerEndsItAtTheNextFetch) {
  CountingMessageThread thread;
  ASSERT_EQ(thread.Start(nullptr, nullptr), S_OK);
  ASSERT_TRUE(thread.PostToThread(CountingMessageThread::kStopYourself, 0, 0));
  ASSERT_TRUE(WaitForEnd(thread.ThreadHandle()));
  EXPECT_EQ(thread.stopFromWorker.load(), E_ABORT);
  EXPECT_EQ(thread.Stop(), 1);
  // The object starts again after that.
  ASSERT_EQ(thread.Start(nullptr, nullptr), S_OK);
  EXPECT_EQ(thread.Stop(), 0);
}

// A stop requested while the worker is held up: with its queue at the 10,000-message limit
// (WM_QUIT cannot be queued) and with room left. Every message accepted before the stop is
// handled, a post after it is refused, and the worker ends.
TEST(MessageThread, StopHandlesWhatCameBeforeItAndEndsTheWorkerEvenWithAFullQueue) {
  for (const bool fill : {true, false}) {
    SCOPED_TRACE(fill ? "full queue" : "room in the queue");
    ScopedHandle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    CountingMessageThread thread;
    thread.release = release.Get();
    ASSERT_EQ(thread.Start(nullptr, nullptr), S_OK);
    ASSERT_TRUE(thread.PostToThread(CountingMessageThread::kHold, 0, 0));
    int accepted = 0;
    while ((fill || accepted < 3) && thread.PostToThread(CountingMessageThread::kPing, 0, 0)) ++accepted;
    if (fill) {
      EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_QUOTA));
      EXPECT_GE(accepted, 9999);  // the held message may have left the queue already
    }

    EXPECT_EQ(thread.RequestStop(), 0);
    EXPECT_FALSE(thread.PostToThread(CountingMessageThread::kPing, 0, 0));
    SetEvent(release.Get());
    const bool ended = WaitForEnd(thread.ThreadHandle());
    if (!ended) {  // so that the failure ends the test instead of hanging it
      PostThreadMessageW(thread.GetWorkerThreadId(), WM_QUIT, 0, 0);
      WaitForEnd(thread.ThreadHandle());
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(thread.Stop(), 1);
    EXPECT_EQ(thread.pings.load(), accepted);
  }
}

// Producers on other threads post and call, as fast as they can, while
// the owner stops and restarts the worker, as the log's writers do during its restart: each
// sees a live worker (handle and id of the same worker) or none, never a closed handle, no
// call is left waiting, no stop hangs, and every accepted post is handled, also one that
// reached a new worker's queue the moment it was made.
TEST(MessageThread, ProducersDuringStopAndRestartSeeALiveWorkerOrNone) {
  CountingMessageThread thread;
  ASSERT_EQ(thread.Start(nullptr, nullptr), S_OK);
  std::atomic<bool> done{false};
  std::atomic<int> closedHandles{0};
  std::atomic<int> answered{0};
  std::atomic<int> accepted{0};
  std::vector<std::thread> producers;
  for (int i = 0; i < 3; ++i) {
    producers.emplace_back([&, i] {
      while (!done) {
        SetLastError(ERROR_SUCCESS);
        LRESULT result = 0;
        if (i == 0) {
          if (thread.CallOnThread(CountingMessageThread::kAdd, 1, 2, &result) && result == 3) ++answered;
        } else if (thread.PostToThread(CountingMessageThread::kPing, 0, 0))
          ++accepted;
        else if (GetLastError() == ERROR_INVALID_HANDLE)
          ++closedHandles;
      }
    });
  }
  for (int round = 0; round < 300; ++round) {
    EXPECT_EQ(thread.Stop(), 0);
    ASSERT_EQ(thread.Start(nullptr, nullptr), S_OK);
  }
  LRESULT result = 0;
  EXPECT_TRUE(thread.CallOnThread(CountingMessageThread::kAdd, 1, 2, &result));
  for (int i = 0; i < 1000 && answered == 0; ++i) Sleep(10);  // calls to the last worker are answered
  done = true;
  for (std::thread& producer : producers) producer.join();
  EXPECT_EQ(thread.Stop(), 0);
  EXPECT_EQ(closedHandles.load(), 0);
  EXPECT_GT(answered.load(), 0);
  EXPECT_EQ(thread.pings.load(), accepted.load());
}

}  // namespace
