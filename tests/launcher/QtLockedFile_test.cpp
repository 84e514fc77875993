/*
 * Tests lock conflicts between threads, using one QtLockedFile object per thread on the same path.
 * Each LockThread runs jobs handed to it by the test thread, so a lock is taken, tested and
 * released on the same thread while the test decides the order of steps. Run waits for a job's
 * answer, and Post returns at once, which is needed for a lock call that is expected to block. The
 * last two tests use a single object on the test thread for changing modes and for refused calls.
 */
#include "QtLockedFile.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "temp_machine.h"

namespace {

// A thread that keeps running between jobs: mutexes belong to the thread that took them.
class LockThread {
 public:
  // The thread starts here and uses the other members at once, which is why thread_ is declared
  // after them: members are initialized in order of declaration.
  LockThread() : thread_([this] { Loop(); }) {}
  ~LockThread() {
    // Stopping is itself a job, so everything queued earlier still runs first. stop_ is written
    // and read only on the worker thread and needs no lock.
    Post([this] {
      stop_ = true;
      return true;
    });
    thread_.join();
  }
  std::future<bool> Post(std::function<bool()> job) {
    std::packaged_task<bool()> task(std::move(job));
    // The future has to be taken before the task is moved into the queue.
    auto result = task.get_future();
    {
      std::lock_guard guard(lock_);
      jobs_.push_back(std::move(task));
    }
    ready_.notify_one();
    return result;
  }
  // Blocks until the job is done, so it must not be called from a job on the same LockThread,
  // which would wait for itself.
  bool Run(std::function<bool()> job) { return Post(std::move(job)).get(); }

 private:
  void Loop() {
    while (!stop_) {
      std::packaged_task<bool()> job;
      {
        std::unique_lock guard(lock_);
        ready_.wait(guard, [this] { return !jobs_.empty(); });
        // The job is moved out under the lock but run after its release, so the test can post more
        // while a job blocks.
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
    }
  }

  std::mutex lock_;
  std::condition_variable ready_;
  std::deque<std::packaged_task<bool()>> jobs_;
  bool stop_ = false;
  std::thread thread_;
};

class QtLockedFileTest : public testing::Test {
 protected:
  QString path() const { return QString::fromStdString((machine_.root() / "peer-lockfile").string()); }

  // One opened lock file per thread, created and destroyed on that thread.
  struct Holder {
    // Only opens the file. Taking a lock is left to the caller, so a test can have a second opened
    // file without a lock.
    explicit Holder(const QString& path) : file(path) { file.open(QIODevice::ReadWrite); }
    QtLockedFile file;
  };

  TempMachine machine_;
};

}  // namespace

TEST_F(QtLockedFileTest, WriteLockExcludesWritersAndReadersOfOtherThreads) {
  LockThread first, second;
  std::unique_ptr<Holder> a, b;
  first.Run([&] { a = std::make_unique<Holder>(path()); return a->file.lock(QtLockedFile::WriteLock, false); });
  second.Run([&] { b = std::make_unique<Holder>(path()); return true; });

  EXPECT_FALSE(second.Run([&] { return b->file.lock(QtLockedFile::WriteLock, false); }));
  // After a refused attempt this tells that another holder was the reason, as opposed to an error.
  EXPECT_TRUE(second.Run([&] { return b->file.heldElsewhere(); }));
  EXPECT_FALSE(second.Run([&] { return b->file.lock(QtLockedFile::ReadLock, false); }));
  EXPECT_TRUE(second.Run([&] { return b->file.heldElsewhere(); }));
  EXPECT_FALSE(second.Run([&] { return b->file.isLocked(); }));

  EXPECT_TRUE(first.Run([&] { return a->file.unlock(); }));
  EXPECT_TRUE(second.Run([&] { return b->file.lock(QtLockedFile::WriteLock, false); }));
  EXPECT_TRUE(second.Run([&] { return b->file.isLocked(); }));

  // Each Holder is destroyed by a job on its own thread. Left to the end of the test, it would be
  // destroyed on the test thread.
  first.Run([&] { a.reset(); return true; });
  second.Run([&] { b.reset(); return true; });
}

TEST_F(QtLockedFileTest, ReadersShareAndKeepWritersOut) {
  LockThread one, two, writer;
  std::unique_ptr<Holder> r1, r2, w;
  EXPECT_TRUE(one.Run([&] { r1 = std::make_unique<Holder>(path()); return r1->file.lock(QtLockedFile::ReadLock, false); }));
  EXPECT_TRUE(two.Run([&] { r2 = std::make_unique<Holder>(path()); return r2->file.lock(QtLockedFile::ReadLock, false); }));
  EXPECT_FALSE(writer.Run([&] { w = std::make_unique<Holder>(path()); return w->file.lock(QtLockedFile::WriteLock, false); }));
  EXPECT_TRUE(writer.Run([&] { return w->file.heldElsewhere(); }));

  // A blocking writer waits until the last reader lets go.
  auto blocked = writer.Post([&] { return w->file.lock(QtLockedFile::WriteLock, true); });
  EXPECT_TRUE(one.Run([&] { return r1->file.unlock(); }));
  // One of two readers has let go, so the writer must still be waiting after 200 ms. The 30
  // seconds below are only an upper limit for the wake-up.
  EXPECT_EQ(blocked.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  EXPECT_TRUE(two.Run([&] { return r2->file.unlock(); }));
  ASSERT_EQ(blocked.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_TRUE(blocked.get());

  // Now the writer keeps a reader out. Destroying its Holder, without an explicit unlock, must
  // free the lock for the next attempt.
  EXPECT_FALSE(one.Run([&] { return r1->file.lock(QtLockedFile::ReadLock, false); }));
  writer.Run([&] { w.reset(); return true; });
  EXPECT_TRUE(one.Run([&] { return r1->file.lock(QtLockedFile::ReadLock, false); }));
  one.Run([&] { r1.reset(); return true; });
  two.Run([&] { r2.reset(); return true; });
}

TEST_F(QtLockedFileTest, SameModeTwiceIsHeldAndModesSwitch) {
  QtLockedFile file(path());
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  EXPECT_TRUE(file.lock(QtLockedFile::ReadLock, false));
  EXPECT_TRUE(file.lock(QtLockedFile::ReadLock, false));
  // Going from read to write succeeds here because no other reader holds the file.
  EXPECT_TRUE(file.lock(QtLockedFile::WriteLock, false));
  EXPECT_TRUE(file.isLocked());
  EXPECT_TRUE(file.lock(QtLockedFile::NoLock, false));
  EXPECT_FALSE(file.isLocked());
}

TEST_F(QtLockedFileTest, RefusesTruncateAndLockingAClosedFile) {
  QtLockedFile file(path());
  EXPECT_FALSE(file.lock(QtLockedFile::WriteLock, false));
  // The refusal came from the file being closed, so it must not be reported as someone else's
  // lock.
  EXPECT_FALSE(file.heldElsewhere());
  EXPECT_FALSE(file.unlock());
  // The refused open leaves the object closed but usable: opening it without Truncate then works.
  EXPECT_FALSE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
  EXPECT_FALSE(file.isOpen());
  EXPECT_TRUE(file.open(QIODevice::ReadWrite));
}
