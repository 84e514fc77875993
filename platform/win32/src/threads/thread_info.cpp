/*
 * Keeps a record for each host thread that uses the layer, which the calling thread reaches
 * through t_self and others by id through a locked registry. Install ties a record to the running
 * thread and sets the pthread key whose destructor, OnThreadExit, later takes it down. The
 * registry's shared_ptr keeps the record alive, while t_self and the key hold plain pointers.
 * Termination is a request: it sets a flag and wakes waits, and the thread ends itself at a
 * TerminationPoint.
 */
#include "threads/thread_info.h"

#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <unordered_map>

#include "core/handles.h"
#include "messages/message_queue.h"
#include "threads/thread_object.h"

namespace winlayer {
namespace {

// Every live thread's record by id. Never destroyed: threads may still exit while static
// destructors run.
struct Registry {
  std::mutex lock;
  std::unordered_map<DWORD, std::shared_ptr<ThreadInfo>> threads;
  std::vector<void (*)(DWORD)> exitHooks;
  std::atomic<DWORD> nextId{0};
  pthread_key_t exitKey;
};

void OnThreadExit(void* value);

Registry& TheRegistry() {
  static Registry* registry = [] {
    auto* r = new Registry;
    pthread_key_create(&r->exitKey, OnThreadExit);
    return r;
  }();
  return *registry;
}

// Plain pointer: stays valid for the main thread through static destruction, and for
// other threads until the exit key's destructor, which runs after thread_local destructors.
thread_local ThreadInfo* t_self = nullptr;

// Must run on the thread the record describes, because gettid, t_self and the key value all belong
// to the caller.
void Install(const std::shared_ptr<ThreadInfo>& info) {
  auto& registry = TheRegistry();
  info->SetHostTid(gettid());
  {
    std::lock_guard guard(registry.lock);
    registry.threads[info->Id()] = info;
  }
  t_self = info.get();
  pthread_setspecific(registry.exitKey, info.get());
}

void OnThreadExit(void* value) {
  auto* info = static_cast<ThreadInfo*>(value);
  auto& registry = TheRegistry();
  std::vector<void (*)(DWORD)> hooks;
  {
    // Copied so the hooks run unlocked; a hook that calls FindThread would otherwise deadlock on
    // this lock.
    std::lock_guard guard(registry.lock);
    hooks = registry.exitHooks;
  }
  for (auto hook : hooks) hook(info->Id());
  // Done before End signals the thread object, so a thread woken by that end finds the mutexes
  // already abandoned.
  info->AbandonOwned();
  if (auto queue = info->Queue()) queue->Close();
  info->Object()->End(info->ExitCode());
  std::shared_ptr<ThreadInfo> keep;  // released after the registry lock
  {
    std::lock_guard guard(registry.lock);
    auto it = registry.threads.find(info->Id());
    if (it != registry.threads.end()) {
      keep = std::move(it->second);
      registry.threads.erase(it);
    }
  }
  t_self = nullptr;
}

}  // namespace

ThreadInfo::ThreadInfo(DWORD id) : id_(id) {}

std::shared_ptr<MessageQueue> ThreadInfo::Queue() {
  std::lock_guard guard(lock_);
  return queue_;
}

std::shared_ptr<MessageQueue> ThreadInfo::CreateQueue() {
  std::lock_guard guard(lock_);
  if (!queue_) queue_ = std::make_shared<MessageQueue>(id_);
  return queue_;
}

void ThreadInfo::SetObject(std::shared_ptr<ThreadObject> object) {
  std::lock_guard guard(lock_);
  object_ = std::move(object);
}

std::shared_ptr<ThreadObject> ThreadInfo::Object() {
  std::lock_guard guard(lock_);
  if (!object_) {
    // Count 0 and started true, since this thread is already running: SuspendBeforeStart on it
    // gives -1.
    object_ = std::make_shared<ThreadObject>(id_, 0, true);
    object_->SetInfo(shared_from_this());
  }
  return object_;
}

void ThreadInfo::AddOwned(std::shared_ptr<OwnedObject> object) {
  std::lock_guard guard(lock_);
  owned_.push_back(std::move(object));
}

std::shared_ptr<OwnedObject> ThreadInfo::RemoveOwned(const OwnedObject* object) {
  std::lock_guard guard(lock_);
  for (auto it = owned_.begin(); it != owned_.end(); ++it) {
    if (it->get() != object) continue;
    auto entry = std::move(*it);
    owned_.erase(it);
    return entry;
  }
  return nullptr;
}

void ThreadInfo::AbandonOwned() {
  std::vector<std::shared_ptr<OwnedObject>> owned;
  {
    std::lock_guard guard(lock_);
    // Emptying the list first lets AbandonBy run without lock_, which RemoveOwned also takes.
    owned.swap(owned_);
  }
  for (auto& object : owned) object->AbandonBy(id_);
}

void ThreadInfo::RequestTermination() {
  {
    std::lock_guard guard(lock_);
    // Set under lock_ although atomic: a waiter tests it under the same lock, so the change cannot
    // slip in between its test and its sleep.
    terminate_ = true;
    selfSuspend_ = 0;
  }
  alert_.notify_all();
  if (auto queue = Queue()) queue->Interrupt();
  WakeWaiters();
}

// True when the full time passed, false when termination cut it short; SleepFor(0) returns true at
// once unless termination was already requested.
bool ThreadInfo::SleepFor(DWORD milliseconds) {
  std::unique_lock guard(lock_);
  auto stop = [&] { return terminate_.load(); };
  if (milliseconds == 0xFFFFFFFF) {
    alert_.wait(guard, stop);
    return false;
  }
  return !alert_.wait_for(guard, std::chrono::milliseconds(milliseconds), stop);
}

void ThreadInfo::SuspendSelf() {
  std::unique_lock guard(lock_);
  ++selfSuspend_;
  alert_.wait(guard, [&] { return selfSuspend_ == 0 || terminate_.load(); });
}

void ThreadInfo::ResumeSelf() {
  {
    std::lock_guard guard(lock_);
    // Stops at zero, so an extra resume is not saved up for the next SuspendSelf.
    if (selfSuspend_ > 0) --selfSuspend_;
  }
  alert_.notify_all();
}

int ThreadInfo::SelfSuspendCount() {
  std::lock_guard guard(lock_);
  return selfSuspend_;
}

ThreadInfo& CurrentThread() {
  if (!t_self) Install(std::make_shared<ThreadInfo>(NewThreadId()));
  return *t_self;
}

std::shared_ptr<ThreadInfo> FindThread(DWORD id) {
  auto& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  auto it = registry.threads.find(id);
  return it == registry.threads.end() ? nullptr : it->second;
}

void AdoptThread(std::shared_ptr<ThreadInfo> info) { Install(info); }

// fetch_add gives the old value, so the first id is (0 + 1) * 4 = 4 and the next is 8.
DWORD NewThreadId() {
  // Multiples of four, as Windows gives them.
  return (TheRegistry().nextId.fetch_add(1) + 1) * 4;
}

void AddThreadExitHook(void (*hook)(DWORD tid)) {
  auto& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  for (auto existing : registry.exitHooks)
    if (existing == hook) return;
  registry.exitHooks.push_back(hook);
}

void TerminationPoint() {
  // Tests t_self rather than CurrentThread(), which would create a record. pthread_exit still runs
  // the key destructor, so OnThreadExit does the usual teardown.
  if (t_self && t_self->TerminationRequested()) pthread_exit(nullptr);
}

}  // namespace winlayer
