/*
 * Builds a read/write file lock from named mutexes. Both kinds of lock first take the writer
 * mutex, so only one thread at a time can look through or add reader places. A reader then keeps
 * one reader mutex and lets the writer mutex go, while a writer keeps it together with the reader
 * mutexes it found. The flag busy is cleared at the start of each lock and set when a wait times
 * out, which is how heldElsewhere tells a held lock from an error.
 */
#include "QtLockedFile.h"

#include <QFileInfo>
#include <QtGlobal>

namespace {

// WaitForMultipleObjects accepts at most 64 handles, so a larger value would make the writer's
// wait fail.
constexpr int kMaxReaders = 64;

}  // namespace

QtLockedFile::~QtLockedFile() {
  // On a file that is not open, unlock would only warn.
  if (isOpen()) unlock();
}

bool QtLockedFile::open(OpenMode mode) {
  if (mode & QIODevice::Truncate) {
    qWarning("QtLockedFile::open(): Truncate mode not allowed.");
    return false;
  }
  return QFile::open(mode);
}

HANDLE QtLockedFile::getMutexHandle(int index, bool create) {
  // Lower case makes spellings of the path that differ only in case share one lock. Index 3
  // appends "3" to this name; index -1 leaves it bare for the writer.
  if (mutexName.isEmpty()) mutexName = "QtLockedFile mutex " + QFileInfo(*this).absoluteFilePath().toLower();
  QString name = mutexName;
  if (index >= 0) name += QString::number(index);
  const std::wstring wideName = name.toStdWString();
  if (create) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, wideName.c_str());
    if (!mutex) qErrnoWarning("QtLockedFile::lock(): CreateMutex failed");
    return mutex;
  }
  HANDLE mutex = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, wideName.c_str());
  if (!mutex && GetLastError() != ERROR_FILE_NOT_FOUND) qErrnoWarning("QtLockedFile::lock(): OpenMutex failed");
  return mutex;
}

bool QtLockedFile::waitMutex(HANDLE mutex, bool block) {
  switch (WaitForSingleObject(mutex, block ? INFINITE : 0)) {
    case WAIT_OBJECT_0:
    // The former owner ended without releasing the mutex; ownership still passes to this thread,
    // so the lock is taken.
    case WAIT_ABANDONED:
      return true;
    case WAIT_TIMEOUT:
      busy = true;
      return false;
    default:
      qErrnoWarning("QtLockedFile::lock(): WaitForSingleObject failed");
      return false;
  }
}

bool QtLockedFile::lock(LockMode mode, bool block) {
  busy = false;
  if (!isOpen()) {
    qWarning("QtLockedFile::lock(): file is not opened");
    return false;
  }
  if (mode == NoLock) return unlock();
  if (mode == lockMode) return true;
  // The old lock goes before the new one is tried, so a failed change of mode leaves no lock held.
  if (lockMode != NoLock) unlock();

  if (!writerMutex) {
    writerMutex.reset(getMutexHandle(-1, true));
    if (!writerMutex) return false;
  }
  if (!waitMutex(writerMutex.get(), block)) return false;

  bool locked = mode == ReadLock ? lockForReading() : lockForWriting(block);
  if (!locked) return false;
  lockMode = mode;
  return true;
}

// Called with the writer mutex owned; releases it in every case.
bool QtLockedFile::lockForReading() {
  int index = 0;
  for (; index < kMaxReaders; ++index) {
    readerMutex.reset(getMutexHandle(index, false));
    // Stops at a place with no mutex yet or one that is free. With 0 and 1 held and 2 not
    // existing, the loop ends at index 2 with a null handle, and that mutex is created below.
    if (!readerMutex || waitMutex(readerMutex.get(), false)) break;
    readerMutex.reset();
  }
  bool locked = true;
  if (index == kMaxReaders) {
    qWarning("QtLockedFile::lock(): too many readers");
    locked = false;
  } else if (!readerMutex) {
    busy = false;  // the readers seen busy left a free place; what follows is no holder's doing
    readerMutex.reset(getMutexHandle(index, true));
    if (!readerMutex || !waitMutex(readerMutex.get(), false)) {
      readerMutex.reset();
      locked = false;
    }
  }
  // From here the reader mutex alone keeps writers out, and other readers can enter.
  ReleaseMutex(writerMutex.get());
  return locked;
}

// Called with the writer mutex owned; keeps it for as long as the write lock is held.
bool QtLockedFile::lockForWriting(bool block) {
  std::vector<HANDLE> waitList;
  for (int index = 0; index < kMaxReaders; ++index) {
    if (HANDLE mutex = getMutexHandle(index, false)) {
      readerMutexes.emplace_back(mutex);
      waitList.push_back(mutex);
    }
  }
  if (waitList.empty()) return true;
  // Waiting for all takes the mutexes together or not at all; no reader can add one meanwhile,
  // because that needs the writer mutex.
  DWORD result = WaitForMultipleObjects(static_cast<DWORD>(waitList.size()), waitList.data(), TRUE,
                                        block ? INFINITE : 0);
  if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED_0) return true;
  if (result == WAIT_TIMEOUT)
    busy = true;
  else
    qErrnoWarning("QtLockedFile::lock(): WaitForMultipleObjects failed");
  lockMode = WriteLock;  // so that unlock releases the writer mutex and the readers found
  unlock();
  return false;
}

bool QtLockedFile::unlock() {
  if (!isOpen()) {
    qWarning("QtLockedFile::unlock(): file is not opened");
    return false;
  }
  if (!isLocked()) return true;
  if (lockMode == ReadLock) {
    ReleaseMutex(readerMutex.get());
    readerMutex.reset();
  } else {
    // After a failed write attempt these were never owned; ReleaseMutex then just fails, and
    // clearing the list drops the handles.
    for (Win32Handle& mutex : readerMutexes) ReleaseMutex(mutex.get());
    readerMutexes.clear();
    ReleaseMutex(writerMutex.get());
  }
  lockMode = NoLock;
  return true;
}
