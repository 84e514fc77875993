/*
 * Carries messages from any thread to the thread that owns the queue. Posts, sends and quit
 * requests change the state under lock_, call ChangedLocked to keep the wake descriptor in step,
 * then release the lock and Signal. The owner's Peek runs sent calls first and then looks for a
 * message to return, while WaitForInput sleeps on changed_ until ReadyLocked holds. A finished
 * send notifies the sender's own queue, where ServeSentUntil waits. Methods ending in Locked
 * expect lock_ to be held already.
 */
#include "messages/message_queue.h"

#include "core/handles.h"
#include "core/machine.h"
#include "threads/thread_info.h"
#include "win32/errors.h"

namespace winlayer {
namespace {

using Clock = std::chrono::steady_clock;

const MessageFilter kAnything{};

}  // namespace

DWORD MessageQueue::Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  {
    std::lock_guard guard(lock_);
    if (closed_) return ERROR_INVALID_THREAD_ID;
    // With 9,999 messages waiting one more fits; at 10,000 the post is refused. Sent messages, the
    // quit request and timers do not count.
    if (posted_.size() >= kPostedMessageLimit) return ERROR_NOT_ENOUGH_QUOTA;
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = static_cast<DWORD>(TickCount64());
    posted_.push_back(msg);
    ChangedLocked();
  }
  Signal();
  return ERROR_SUCCESS;
}

void MessageQueue::RequestQuit(int exitCode) {
  {
    std::lock_guard guard(lock_);
    // Quit is a flag, not an entry in the queue, so two requests before a read give one WM_QUIT
    // with the later code.
    quit_ = true;
    quitCode_ = exitCode;
    ChangedLocked();
  }
  Signal();
}

bool MessageQueue::QueueSent(std::shared_ptr<SentMessage> message) {
  {
    std::lock_guard guard(lock_);
    if (closed_) return false;
    sent_.push_back(std::move(message));
    ChangedLocked();
  }
  Signal();
  return true;
}

void MessageQueue::NotifyReply() {
  {
    std::lock_guard guard(lock_);
    // The flag preserves a reply that arrives before the sender starts to wait, when the
    // notification alone would be lost.
    replied_ = true;
  }
  changed_.notify_all();
}

void MessageQueue::ServeSent() {
  for (;;) {
    std::shared_ptr<SentMessage> message;
    {
      std::lock_guard guard(lock_);
      if (sent_.empty()) return;
      message = std::move(sent_.front());
      sent_.pop_front();
      ChangedLocked();
    }
    // Runs without lock_, because the call may post to this same queue and a std::mutex cannot be
    // locked again by its holder.
    message->result = message->call();
    // Set after the result is stored, so a sender that sees done can read the result.
    message->done = true;
    if (message->replyTo) message->replyTo->NotifyReply();
  }
}

bool MessageQueue::Peek(MSG* out, const MessageFilter& filter, bool remove) {
  ServeSent();
  std::lock_guard guard(lock_);
  for (auto it = posted_.begin(); it != posted_.end(); ++it) {
    if (!filter.Matches(it->hwnd, it->message)) continue;
    *out = *it;
    if (remove) {
      posted_.erase(it);
      ChangedLocked();
    }
    return true;
  }
  // The filter is not consulted here, and a posted message it rejected does not hold the quit
  // back.
  if (quit_) {
    *out = MSG{};
    out->message = WM_QUIT;
    out->wParam = static_cast<WPARAM>(quitCode_);
    out->time = static_cast<DWORD>(TickCount64());
    if (remove) {
      quit_ = false;
      ChangedLocked();
    }
    return true;
  }
  if (auto timer = timers_.TakeDue(filter, Clock::now(), remove)) {
    *out = *timer;
    if (remove) ChangedLocked();
    return true;
  }
  return false;
}

void MessageQueue::ServeSentUntil(const std::function<bool()>& done) {
  for (;;) {
    ServeSent();
    std::unique_lock guard(lock_);
    // The predicate runs with lock_ held, so it must not call methods of this queue that lock.
    if (done() || interrupted_) return;
    changed_.wait(guard, [&] { return replied_ || !sent_.empty() || interrupted_ || closed_; });
    replied_ = false;
    if (closed_) return;
  }
}

void MessageQueue::WaitForInput(const MessageFilter& filter, std::optional<Clock::time_point> deadline) {
  std::unique_lock guard(lock_);
  for (;;) {
    if (ReadyLocked(filter) || interrupted_ || closed_) return;
    auto wake = timers_.NextDue();
    // Sleeps until the earlier of the two: a timer due in 50 ms and a deadline in 20 ms give 20
    // ms.
    if (deadline && (!wake || *deadline < *wake)) wake = deadline;
    if (wake) {
      changed_.wait_until(guard, *wake);
      if (deadline && Clock::now() >= *deadline) return;
    } else {
      changed_.wait(guard);
    }
  }
}

bool MessageQueue::HasInput() {
  std::lock_guard guard(lock_);
  return ReadyLocked(kAnything);
}

UINT_PTR MessageQueue::SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  UINT_PTR result;
  {
    std::lock_guard guard(lock_);
    result = timers_.Set(hwnd, id, elapse, proc, Clock::now());
    ChangedLocked();
  }
  Signal();  // the owner may be waiting for an earlier deadline
  return result;
}

bool MessageQueue::KillTimer(HWND hwnd, UINT_PTR id) {
  std::lock_guard guard(lock_);
  bool killed = timers_.Kill(hwnd, id);
  ChangedLocked();
  return killed;
}

void MessageQueue::KillWindowTimers(HWND hwnd) {
  std::lock_guard guard(lock_);
  timers_.KillWindow(hwnd);
  ChangedLocked();
}

int MessageQueue::WakeFd() {
  std::lock_guard guard(lock_);
  int fd = wake_.Fd();
  // Messages queued before the descriptor existed left no mark on it, so its state is brought up
  // to date at once.
  ChangedLocked();
  return fd;
}

void MessageQueue::Close() {
  std::deque<std::shared_ptr<SentMessage>> abandoned;
  {
    std::lock_guard guard(lock_);
    closed_ = true;
    posted_.clear();
    abandoned.swap(sent_);
    timers_.Clear();
    ChangedLocked();
  }
  // The abandoned calls never run. Their senders are notified outside lock_, since NotifyReply
  // takes another queue's lock and two closing queues could otherwise block each other.
  for (auto& message : abandoned) {
    message->done = true;
    if (message->replyTo) message->replyTo->NotifyReply();
  }
  Signal();
}

void MessageQueue::Interrupt() {
  {
    std::lock_guard guard(lock_);
    interrupted_ = true;
  }
  Signal();
}

bool MessageQueue::ReadyLocked(const MessageFilter& filter) {
  if (!sent_.empty() || quit_) return true;
  for (const auto& msg : posted_)
    if (filter.Matches(msg.hwnd, msg.message)) return true;
  return timers_.AnyDue(filter, Clock::now());
}

void MessageQueue::ChangedLocked() {
  if (wake_.Active()) wake_.Update(!posted_.empty() || !sent_.empty() || quit_, timers_.NextDue());
}

void MessageQueue::Signal() {
  changed_.notify_all();
  // Threads in the wait engine do not sleep on changed_ and need their own wake-up.
  if (engineWaiters_.load() > 0) WakeWaiters();
}

std::shared_ptr<MessageQueue> CurrentQueue() { return CurrentThread().CreateQueue(); }

std::shared_ptr<MessageQueue> QueueOfThread(DWORD threadId) {
  auto thread = FindThread(threadId);
  return thread ? thread->Queue() : nullptr;
}

}  // namespace winlayer
