/*
 * Keeps files on sized drives within their limit by comparing cluster-rounded growth with a cached
 * use figure. MakeRoom takes the figure from g_used or has CountLocked walk the host folder, and
 * adds the growth when it fits. CountRoom always walks, which also refreshes the figure for later
 * growth. Both hold g_lock around every use of g_used, and CountLocked relies on its caller
 * holding it.
 */
#include "files/drive_room.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "win32/errors.h"

namespace winlayer {
namespace {

std::mutex g_lock;
// This process's figure for each sized drive it grew files on, by the drive's host folder (a
// machine loaded again may give the letter another folder).
std::map<std::filesystem::path, uint64_t> g_used;

// Rounds up to whole clusters: 4097 bytes give (1 + 1) * 4096 = 8192, and 0 stays 0. Adding the
// remainder test after the division avoids an overflow near the top of the range.
uint64_t Clusters(uint64_t bytes) { return (bytes / kClusterBytes + (bytes % kClusterBytes != 0)) * kClusterBytes; }

struct CloseDir {
  void operator()(DIR* dir) const { closedir(dir); }
};

// Entries that vanish while the walk runs (another process deletes them) are passed over.
uint64_t CountOpenFolder(int folder) {
  std::unique_ptr<DIR, CloseDir> dir(fdopendir(folder));
  if (!dir) {
    // fdopendir takes over the descriptor only on success, so a failure must close it here.
    close(folder);
    return 0;
  }
  uint64_t used = 0;
  while (const dirent* entry = readdir(dir.get())) {
    const char* name = entry->d_name;
    // Entering "." or ".." would make the walk recurse without end.
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
    struct stat st {};
    if (fstatat(dirfd(dir.get()), name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(st.st_mode)) {
      used += Clusters(static_cast<uint64_t>(st.st_size));
    } else if (S_ISDIR(st.st_mode)) {
      // Opened relative to the open folder and without following links, so a folder replaced by a
      // link after fstatat is not entered.
      const int child = openat(dirfd(dir.get()), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child >= 0) used += CountOpenFolder(child);
    }
  }
  return used;
}

uint64_t CountLocked(const Drive& drive) {
  const uint64_t used = CountUse(drive.host);
  g_used[drive.host] = used;
  return used;
}

}  // namespace

const Drive* SizedDrive(wchar_t letter) {
  if (letter == 0) return nullptr;
  const Drive* drive = CurrentMachine().FindDrive(letter);
  return drive && drive->size ? drive : nullptr;
}

uint64_t CountUse(const std::filesystem::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  return fd < 0 ? 0 : CountOpenFolder(fd);
}

bool MakeRoom(const Drive& drive, uint64_t from, uint64_t to) {
  const uint64_t before = Clusters(from), after = Clusters(to);
  // Growth inside the last cluster costs nothing: 100 to 4000 bytes is 4096 both times.
  if (!drive.size || after <= before) return true;
  const uint64_t growth = after - before, size = *drive.size;
  std::lock_guard guard(g_lock);
  // The first test keeps size - used from wrapping when use already exceeds the size.
  auto fits = [&](uint64_t used) { return used <= size && growth <= size - used; };
  auto known = g_used.find(drive.host);
  uint64_t used = known != g_used.end() ? known->second : CountLocked(drive);
  // Only a cached figure is worth recounting; one counted just above is already fresh.
  if (!fits(used) && known != g_used.end()) used = CountLocked(drive);
  if (!fits(used)) {
    SetLastError(ERROR_DISK_FULL);
    return false;
  }
  g_used[drive.host] = used + growth;
  return true;
}

DriveRoom CountRoom(const Drive& drive) {
  std::lock_guard guard(g_lock);
  const uint64_t size = drive.size.value_or(0);
  // Use can exceed the size when the folder already held more, so it is capped and the drive shows
  // as full.
  return {size, std::min(CountLocked(drive), size)};
}

}  // namespace winlayer
