// The Toolhelp process snapshot over /proc: the host processes that run on this machine.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/handles.h"
#include "core/machine.h"
#include "core/unicode.h"
#include "processes/host_environment.h"
#include "processes/host_process.h"
#include "win32/errors.h"
#include "win32/processes.h"

namespace winlayer {
namespace {

// A process list fixed when the snapshot is taken, with the position of the next entry to hand
// out. The position lives in the object, so it is shared by whoever uses the same snapshot.
class SnapshotObject : public KernelObject {
 public:
  std::vector<PROCESSENTRY32W> entries;
  size_t next = 0;
};

PROCESSENTRY32W Entry(DWORD pid, DWORD parent, DWORD threads, const std::wstring& name) {
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  entry.th32ProcessID = pid;
  entry.th32ParentProcessID = parent;
  entry.cntThreads = threads;
  entry.pcPriClassBase = 8;  // normal priority class
  // The name is cut to MAX_PATH - 1 = 259 characters; the zeroed structure supplies the terminator
  // after it.
  size_t length = std::min(name.size(), static_cast<size_t>(MAX_PATH - 1));
  std::copy_n(name.begin(), length, entry.szExeFile);
  return entry;
}

// The names in /proc that are wholly a positive number are the processes: "1234" is taken, while
// "self" stops the parse at its first letter. Sorting gives the snapshot a steady order, as
// readdir promises none.
std::vector<pid_t> HostPids() {
  std::vector<pid_t> pids;
  if (DIR* proc = opendir("/proc")) {
    while (dirent* item = readdir(proc)) {
      char* end = nullptr;
      long pid = std::strtol(item->d_name, &end, 10);
      if (*end == '\0' && pid > 0) pids.push_back(static_cast<pid_t>(pid));
    }
    closedir(proc);
  }
  std::sort(pids.begin(), pids.end());
  return pids;
}

// Resolves symbolic links so that two spellings of one machine root compare equal; when that
// fails, the path is only tidied as text.
std::filesystem::path Canonical(const std::filesystem::path& path) {
  std::error_code ec;
  auto canonical = std::filesystem::weakly_canonical(path, ec);
  return ec ? path.lexically_normal() : canonical;
}

// Processes of other emulated machines on the same host are not part of this machine: a
// program must not see, or end, the copies another machine root runs.
bool RunsOnThisMachine(pid_t pid, const std::filesystem::path& root) {
  HostEnvironment environment = ReadHostEnvironment(pid);
  // A process whose environment cannot be read is left out, since its machine is unknown.
  return environment.readable && Canonical(MachineRootOfProcess(pid, environment)) == root;
}

void TakeProcesses(SnapshotObject& snapshot) {
  // The system entry reports one thread per online processor; sysconf may return -1, so at least 1
  // is used.
  auto processors = static_cast<DWORD>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
  snapshot.entries.push_back(Entry(0, 0, processors, L"[System Process]"));
  const std::filesystem::path root = Canonical(CurrentMachine().root);
  for (pid_t pid : HostPids()) {
    // A process can end between the listing and this read, so a missing one is skipped and does
    // not fail the snapshot.
    auto process = ReadHostProcess(pid);
    if (!process || process->state == 'Z') continue;  // gone, or ended and awaiting its parent
    if (!RunsOnThisMachine(pid, root)) continue;
    snapshot.entries.push_back(Entry(static_cast<DWORD>(pid), static_cast<DWORD>(process->parent),
                                     static_cast<DWORD>(process->threads), FromUtf8(HostExecutableName(pid))));
  }
}

// Serves both Process32FirstW and Process32NextW; they differ only in whether the position goes
// back to the start. The handle and the size are checked before the position moves, so a rejected
// call skips no entry.
BOOL NextEntry(HANDLE hSnapshot, LPPROCESSENTRY32W lppe, bool first) {
  auto snapshot = ReferenceHandleAs<SnapshotObject>(hSnapshot);
  if (!snapshot) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!lppe || lppe->dwSize < sizeof(PROCESSENTRY32W)) {
    SetLastError(ERROR_BAD_LENGTH);
    return FALSE;
  }
  if (first) snapshot->next = 0;
  if (snapshot->next >= snapshot->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  // The copy overwrites dwSize with the size of this structure, so the caller's own value, which
  // may be larger, is kept and put back.
  DWORD size = lppe->dwSize;
  *lppe = snapshot->entries[snapshot->next++];
  lppe->dwSize = size;
  return TRUE;
}

}  // namespace
}  // namespace winlayer

// Without TH32CS_SNAPPROCESS the snapshot is still a valid handle but holds no entries, so the
// first Process32FirstW ends with ERROR_NO_MORE_FILES.
HANDLE WINAPI CreateToolhelp32Snapshot(DWORD dwFlags, DWORD) {
  auto snapshot = std::make_shared<winlayer::SnapshotObject>();
  if (dwFlags & TH32CS_SNAPPROCESS) winlayer::TakeProcesses(*snapshot);
  return winlayer::InsertHandle(snapshot);
}

BOOL WINAPI Process32FirstW(HANDLE hSnapshot, LPPROCESSENTRY32W lppe) {
  return winlayer::NextEntry(hSnapshot, lppe, true);
}

BOOL WINAPI Process32NextW(HANDLE hSnapshot, LPPROCESSENTRY32W lppe) {
  return winlayer::NextEntry(hSnapshot, lppe, false);
}
