// Work queued for the GUI thread from any thread; the program drains it on its GUI thread
// through Application::ProcessMainThreadTask.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "framework/Interfaces.h"

class MainThreadQueue final : public Application::IMainThread {
 public:
  MainThreadQueue();  // the constructing thread is the GUI thread

  void Post(std::function<void()> task, int delayMs) override;
  bool IsCurrent() override;
  // Runs the tasks that are due, in the order they were posted; tasks they post wait for
  // the next call.
  void RunDue();

 private:
  struct Task {
    std::chrono::steady_clock::time_point due;
    std::function<void()> run;
  };
  const std::thread::id owner_;
  std::mutex lock_;
  std::deque<Task> tasks_;
};
