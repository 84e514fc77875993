// CreateMutexW, OpenMutexW and ReleaseMutex over local and named mutexes.
#include <mutex>
#include <unordered_map>

#include "core/unicode.h"
#include "sync/local_mutex.h"
#include "sync/named_mutex.h"
#include "win32/errors.h"
#include "win32/threads.h"

namespace winlayer {
namespace {

// This process's named mutex objects by name. Never destroyed (handles may be closed
// during static destruction).
struct NamedMutexTable {
  // JoinNamed holds this from the lookup to the insert, so two threads opening one new name cannot
  // each build an object for it.
  std::mutex lock;
  // Weak pointers, so the table keeps no mutex alive once its handles are gone.
  std::unordered_map<std::string, std::weak_ptr<NamedMutex>> byName;
};

NamedMutexTable& Table() {
  static auto* table = new NamedMutexTable;
  return *table;
}

// The object name without its session prefix; nullopt (with the error set) when invalid.
std::optional<std::string> ObjectName(LPCWSTR name) {
  std::wstring_view text(name);
  // At most one prefix is dropped, and both lead to the same name: Global\App and Local\App are
  // both "App". In Local\Global\App a backslash is left over, which the next check refuses.
  for (std::wstring_view prefix : {L"Global\\", L"Local\\"}) {
    if (text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix)) {
      text.remove_prefix(prefix.size());
      break;
    }
  }
  if (text.find(L'\\') != std::wstring_view::npos) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  if (text.size() >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return std::nullopt;
  }
  return ToUtf8(text);
}

HANDLE JoinNamed(LPCWSTR lpName, bool create, bool initialOwner) {
  auto name = ObjectName(lpName);
  if (!name) return nullptr;
  auto& table = Table();
  std::lock_guard guard(table.lock);
  // For a new name, operator[] leaves an empty entry behind. If the join then fails, the entry
  // counts as expired and the sweep of a later successful join removes it.
  if (auto existing = table.byName[*name].lock()) {
    // initialOwner has no effect on an object that already exists; the caller gets a handle but
    // must wait for ownership.
    SetLastError(create ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return InsertHandle(existing);
  }
  // The shared_ptr has to exist before Attach, which may call Acquire, and that uses
  // shared_from_this().
  auto mutex = std::make_shared<NamedMutex>(*name, NamedMutexPath(*name));
  NamedMutex::Join join;
  {
    std::lock_guard waitGuard(WaitLock());
    join = mutex->Attach(create, initialOwner, GetCurrentThreadId());
  }
  if (join == NamedMutex::Join::Missing || join == NamedMutex::Join::Failed) {
    SetLastError(join == NamedMutex::Join::Missing ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
    return nullptr;
  }
  std::erase_if(table.byName, [](const auto& entry) { return entry.second.expired(); });
  table.byName[*name] = mutex;
  SetLastError(join == NamedMutex::Join::Existed && create ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return InsertHandle(mutex);
}

}  // namespace
}  // namespace winlayer

using namespace winlayer;

HANDLE WINAPI CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCWSTR lpName) {
  // An empty name counts as no name here, whereas OpenMutexW reports it as not found.
  if (lpName && *lpName) return JoinNamed(lpName, true, bInitialOwner != FALSE);
  auto mutex = std::make_shared<LocalMutex>();
  if (bInitialOwner) {
    // Acquire expects WaitLock() to be held, even for an object no other thread can see yet.
    std::lock_guard guard(WaitLock());
    mutex->Acquire(GetCurrentThreadId());
  }
  SetLastError(ERROR_SUCCESS);
  return InsertHandle(mutex);
}

HANDLE WINAPI CreateMutexExW(LPSECURITY_ATTRIBUTES lpMutexAttributes, LPCWSTR lpName, DWORD dwFlags, DWORD) {
  return CreateMutexW(lpMutexAttributes, (dwFlags & CREATE_MUTEX_INITIAL_OWNER) != 0, lpName);
}

HANDLE WINAPI OpenMutexW(DWORD, BOOL, LPCWSTR lpName) {
  if (!lpName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!*lpName) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return JoinNamed(lpName, false, false);
}

BOOL WINAPI ReleaseMutex(HANDLE hMutex) {
  auto object = ReferenceHandle(hMutex);
  // The cast gives null both for an unknown handle and for an object that is not a mutex, so the
  // two share one error. `object` keeps the mutex alive during Release.
  auto* mutex = dynamic_cast<MutexBase*>(object.get());
  if (!mutex) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  DWORD error = mutex->Release(GetCurrentThreadId());
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}
