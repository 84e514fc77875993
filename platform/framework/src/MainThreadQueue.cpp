/*
 * Holds tasks with a due time until the owner thread calls RunDue. The steady clock keeps delays
 * right when the wall clock is changed. Negative delays count as 0.
 */
#include "MainThreadQueue.h"

#include <vector>

MainThreadQueue::MainThreadQueue() : owner_(std::this_thread::get_id()) {}

void MainThreadQueue::Post(std::function<void()> task, int delayMs) {
  if (!task) return;
  auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs > 0 ? delayMs : 0);
  std::lock_guard guard(lock_);
  tasks_.push_back({due, std::move(task)});
}

bool MainThreadQueue::IsCurrent() { return std::this_thread::get_id() == owner_; }

void MainThreadQueue::RunDue() {
  std::vector<std::function<void()>> due;
  {
    auto now = std::chrono::steady_clock::now();
    std::lock_guard guard(lock_);
    for (auto it = tasks_.begin(); it != tasks_.end();) {
      // A task posted first with 50 ms does not hold up a later one with 0.
      if (it->due <= now) {
        due.push_back(std::move(it->run));
        it = tasks_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Run unlocked, so a task can post.
  for (auto& task : due) task();
}
