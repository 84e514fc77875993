// A file whose lock is a set of named Windows mutexes derived from the file's path, so the
// lock is shared by every process of the machine: one writer mutex and up to 64 reader
// mutexes. A write lock owns the writer mutex and every existing reader mutex; a read lock
// owns one reader mutex. Locks belong to the thread that took them.
#pragma once

#include <QFile>
#include <QString>
#include <vector>

#include "Win32Handle.h"

class QtLockedFile : public QFile {
 public:
  enum LockMode { NoLock = 0, ReadLock = 1, WriteLock = 2 };

  QtLockedFile() = default;
  explicit QtLockedFile(const QString& name) : QFile(name) {}
  ~QtLockedFile() override;

  // Any mode but one with Truncate (the file's content is not ours to drop).
  bool open(OpenMode mode) override;
  bool lock(LockMode mode, bool block = true);
  bool unlock();
  bool isLocked() const { return lockMode != NoLock; }
  // After a lock that failed: true when it failed because another holder has it, false when
  // it could not be tried (file not open, a mutex not created, a wait that broke).
  bool heldElsewhere() const { return busy; }

 private:
  // The writer mutex for index -1, reader mutex index otherwise; created or only opened.
  HANDLE getMutexHandle(int index, bool create);
  bool waitMutex(HANDLE mutex, bool block);
  bool lockForReading();
  bool lockForWriting(bool block);

  Win32Handle writerMutex;
  Win32Handle readerMutex;
  std::vector<Win32Handle> readerMutexes;
  QString mutexName;
  LockMode lockMode = NoLock;
  bool busy = false;
};
