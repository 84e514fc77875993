// What the layer knows about each host thread that has touched it: its Windows thread id,
// its message queue, the mutexes it owns, and whether TerminateThread has ended it.
// Threads the layer did not create (the main thread, threads of other libraries) get their
// record on first use; a thread's record is torn down when the host thread exits.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "win32/types.h"

namespace winlayer {

class MessageQueue;
class ThreadObject;

// An object a thread can own (a mutex): told when its owner thread goes away.
class OwnedObject {
 public:
  virtual ~OwnedObject() = default;
  virtual void AbandonBy(DWORD tid) = 0;
};

class ThreadInfo : public std::enable_shared_from_this<ThreadInfo> {
 public:
  explicit ThreadInfo(DWORD id);

  DWORD Id() const { return id_; }
  pid_t HostTid() const { return hostTid_; }
  void SetHostTid(pid_t tid) { hostTid_ = tid; }

  // The queue, created on the first call of CreateQueue; null before.
  std::shared_ptr<MessageQueue> Queue();
  std::shared_ptr<MessageQueue> CreateQueue();

  // The object behind this thread's handles: given by CreateThread for the layer's own
  // threads, made on first use for the others (GetCurrentThread works everywhere).
  void SetObject(std::shared_ptr<ThreadObject> object);
  std::shared_ptr<ThreadObject> Object();

  // Mutexes this thread owns; the list keeps them alive until released or abandoned, so
  // a mutex whose handles were all closed is still abandoned when its owner ends.
  void AddOwned(std::shared_ptr<OwnedObject> object);
  // Returns the entry so the caller can drop it outside its own locks.
  std::shared_ptr<OwnedObject> RemoveOwned(const OwnedObject* object);
  void AbandonOwned();

  // Exit code the start routine returned or ExitThread gave.
  void SetExitCode(DWORD code) { exitCode_ = code; }
  DWORD ExitCode() const { return exitCode_; }

  // TerminateThread: the thread stops at its next blocking call into the layer.
  void RequestTermination();
  bool TerminationRequested() const { return terminate_.load(); }

  // Sleep and self-suspension wait here, woken early by RequestTermination and Resume.
  bool SleepFor(DWORD milliseconds);
  void SuspendSelf();
  void ResumeSelf();
  int SelfSuspendCount();

 private:
  DWORD id_;
  pid_t hostTid_ = 0;
  std::mutex lock_;
  std::condition_variable alert_;
  std::shared_ptr<MessageQueue> queue_;
  std::shared_ptr<ThreadObject> object_;
  std::vector<std::shared_ptr<OwnedObject>> owned_;
  DWORD exitCode_ = 0;
  std::atomic<bool> terminate_{false};
  int selfSuspend_ = 0;
};

// The calling thread's record, created on first use.
ThreadInfo& CurrentThread();
// The record of a live thread of this process, or null.
std::shared_ptr<ThreadInfo> FindThread(DWORD id);
// Installs a record made in advance by the creating thread (the layer's own threads).
void AdoptThread(std::shared_ptr<ThreadInfo> info);
DWORD NewThreadId();

// Called with the id of every thread that exits, before its queue is closed (the window
// layer destroys the thread's windows this way). Register once, at first use of an area.
void AddThreadExitHook(void (*hook)(DWORD tid));

// Ends the calling thread when TerminateThread asked for it. Blocking calls of the layer
// call this before and after they wait.
void TerminationPoint();

}  // namespace winlayer
