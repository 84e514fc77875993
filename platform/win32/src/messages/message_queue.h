// One thread's message queue: posted messages (at most 10,000), messages sent from other
// threads of the process, the quit request and the thread's timers. Any thread may post or
// send; only the owning thread reads.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "messages/message_filter.h"
#include "messages/queue_wake.h"
#include "messages/timer_set.h"
#include "win32/messages.h"

namespace winlayer {

inline constexpr size_t kPostedMessageLimit = 10000;

// A message sent from another thread: run on the queue's thread, then the sender wakes.
struct SentMessage {
  std::function<LRESULT()> call;
  LRESULT result = 0;
  std::atomic<bool> done{false};
  std::shared_ptr<class MessageQueue> replyTo;  // the sender's queue, woken when done
};

class MessageQueue {
 public:
  explicit MessageQueue(DWORD threadId) : threadId_(threadId) {}

  DWORD ThreadId() const { return threadId_; }

  // ERROR_SUCCESS, ERROR_NOT_ENOUGH_QUOTA when full, ERROR_INVALID_THREAD_ID once closed.
  DWORD Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void RequestQuit(int exitCode);
  // Queues a sent message; false once the queue is closed.
  bool QueueSent(std::shared_ptr<SentMessage> message);
  // Wakes the owner when one of its own sends has been answered.
  void NotifyReply();

  // Owner thread: handles waiting sent messages, then takes the next message the filter
  // accepts (posted, then quit, then a due timer). Returns false when there is none.
  bool Peek(MSG* out, const MessageFilter& filter, bool remove);
  // Owner thread: handles sent messages until `done` holds, or the owner is told to stop.
  void ServeSentUntil(const std::function<bool()>& done);
  // Owner thread: blocks until something the filter accepts may be retrieved, a message
  // is sent to the thread, or until `deadline`.
  void WaitForInput(const MessageFilter& filter,
                    std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);
  bool HasInput();

  // Timers of this thread and its windows (see TimerSet).
  UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
  bool KillTimer(HWND hwnd, UINT_PTR id);
  void KillWindowTimers(HWND hwnd);

  // A descriptor that is readable while the queue holds something to retrieve.
  int WakeFd();
  // Registers a thread waiting through the general wait engine (MsgWaitForMultipleObjects).
  void AddEngineWaiter(int delta) { engineWaiters_ += delta; }

  // The owner thread exits: posts fail from now on, waiting senders are released.
  void Close();
  // Wakes the owner's wait (termination).
  void Interrupt();

 private:
  bool ReadyLocked(const MessageFilter& filter);
  void ServeSent();
  void ChangedLocked();
  void Signal();

  DWORD threadId_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<MSG> posted_;
  std::deque<std::shared_ptr<SentMessage>> sent_;
  bool quit_ = false;
  int quitCode_ = 0;
  bool closed_ = false;
  bool replied_ = false;
  bool interrupted_ = false;
  TimerSet timers_;
  QueueWake wake_;
  std::atomic<int> engineWaiters_{0};
};

// The calling thread's queue, created when missing.
std::shared_ptr<MessageQueue> CurrentQueue();
// The queue of a live thread of this process; null when it has none.
std::shared_ptr<MessageQueue> QueueOfThread(DWORD threadId);

}  // namespace winlayer
