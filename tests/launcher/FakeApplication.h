// A stand-in for the framework's application object: a main-thread queue that the test
// drains itself, a skin service over given files, a language service over a map, and event
// subscriptions that the test raises by hand.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/Interfaces.h"

// Post may be called from any thread, as the queue is guarded by the lock. Tasks run only when the
// test calls runPosted, so a test can look at the state before and after a posted task.
class FakeMainThread final : public Application::IMainThread {
 public:
  // The second argument is ignored: tasks run in the order they were posted.
  void Post(std::function<void()> task, int) override {
    std::lock_guard guard(lock);
    tasks.push_back(std::move(task));
  }
  bool IsCurrent() override { return std::this_thread::get_id() == owner; }
  // Takes the whole queue under the lock and runs it after releasing it, so a task may itself call
  // Post without deadlock. What it posts waits for the next call and is not in the returned count.
  int runPosted() {
    std::vector<std::function<void()>> due;
    {
      std::lock_guard guard(lock);
      due.swap(tasks);
    }
    for (auto& task : due) task();
    return static_cast<int>(due.size());
  }

 private:
  // The thread that constructs the object counts as the main thread.
  const std::thread::id owner = std::this_thread::get_id();
  std::mutex lock;
  std::vector<std::function<void()>> tasks;
};

class FakeLanguage final : public Application::ILanguage {
 public:
  bool Init() override { return true; }
  void Uninit() override {}
  void Load(const char*) override {}
  // The pointer refers to the string in the map and holds only while that entry is unchanged. An
  // unknown key gives null, not an empty text.
  const char* Lookup(const char* key) override {
    auto it = texts.find(key);
    return it == texts.end() ? nullptr : it->second.c_str();
  }
  std::map<std::string, std::string> texts;
};

class FakeSkin final : public Application::ISkin {
 public:
  bool Init() override { return true; }
  void Uninit() override {}
  // Index 1 is the light file and 2 the dark one; other indexes give an empty path.
  const char* SkinFile(int index) override { return index == 1 ? light.c_str() : index == 2 ? dark.c_str() : ""; }
  const char* CommonFile() override { return common.c_str(); }
  std::string light, dark, common;
};

class FakeApplication final : public Application::IApplication, public Application::ISubscriptions {
 public:
  // The ticket is the number of handlers after adding, so the first is 1. Handlers are never
  // removed.
  int Subscribe(unsigned event, Application::EventHandler handler) override {
    handlers.emplace_back(event, std::move(handler));
    return static_cast<int>(handlers.size());
  }
  Application::ISubscriptions* Subscriptions() override { return this; }
  int Hold(int ticket) override { return ticket; }
  Application::IMainThread* MainThread() override { return &mainThread; }
  // Services without a fake are null, so code tested with this object must not depend on them.
  Application::IPlugins* Plugins() override { return nullptr; }
  Application::InterfaceBase* Config() override { return nullptr; }
  Application::IClock* Clock() override { return nullptr; }
  Application::ILogger* Logger() override { return nullptr; }
  Application::IProperties* Properties() override { return nullptr; }
  Application::InterfaceBase* Skin() override { return &skin; }
  Application::InterfaceBase* Language() override { return &language; }

  // Calls the matching handlers on the caller's thread, in order of subscription. A handler must
  // not subscribe from here, as growing the vector would invalidate the loop.
  void raise(unsigned event, const std::string& block) {
    for (auto& [id, handler] : handlers)
      if (id == event) handler(event, block.data(), static_cast<int>(block.size()));
  }

  FakeMainThread mainThread;
  FakeSkin skin;
  FakeLanguage language;
  std::vector<std::pair<unsigned, Application::EventHandler>> handlers;
};
