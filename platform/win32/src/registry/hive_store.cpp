/*
 * Keeps each registry hive as a tree in memory, backed by a text file that several processes may
 * share. Read and Modify take the store's mutex, then the lock file, then call Refresh, which
 * parses the file again if another process replaced it; only then does the caller's function see
 * the tree. Modify saves through Write when the function reports a change. StoreFor hands out one
 * store per hive file.
 */
#include "registry/hive_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "core/machine.h"
#include "registry/reg_text.h"
#include "system/filetime.h"
#include "win32/errors.h"

namespace winlayer {
namespace fs = std::filesystem;
namespace {

// An flock on the hive's lock file for the lifetime of the object.
class FileLock {
 public:
  FileLock(const fs::path& file, int operation) {
    // O_CLOEXEC keeps the descriptor out of programs this process starts; an inherited copy would
    // hold the lock after this object is gone.
    fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ >= 0)
      while (flock(fd_, operation) != 0 && errno == EINTR) {
      }
  }
  ~FileLock() {
    // Closing the descriptor releases the lock.
    if (fd_ >= 0) close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

// The lock has a file of its own because Write replaces the hive by rename: a lock on the hive
// itself would stay with the old file.
fs::path LockFile(const fs::path& file) { return fs::path(file.string() + ".lock"); }

}  // namespace

// Inode, size and modification time together tell whether the file is still the one that was
// loaded; the inode also catches a replacement of equal size.
bool HiveStore::Identity::operator==(const Identity& other) const {
  return inode == other.inode && size == other.size && modified.tv_sec == other.modified.tv_sec &&
         modified.tv_nsec == other.modified.tv_nsec;
}

HiveStore::HiveStore(fs::path file, std::wstring rootName) : file_(std::move(file)), rootName_(std::move(rootName)) {
  root_.name = rootName_;
  std::error_code ec;
  fs::create_directories(file_.parent_path(), ec);
}

HiveStore::Identity HiveStore::Current() const {
  Identity identity;
  struct stat st {};
  if (stat(file_.c_str(), &st) == 0) {
    identity.inode = st.st_ino;
    identity.size = st.st_size;
    identity.modified = st.st_mtim;
  }
  return identity;
}

void HiveStore::Refresh() {
  Identity now = Current();
  // A negative size stands for a missing file. In that case the tree is rebuilt on each call, so
  // the starting keys exist in memory until a first change writes them.
  if (now == loaded_ && now.size >= 0) return;
  std::ifstream in(file_, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  root_ = ParseHive(text.str(), rootName_);
  if (now.size < 0) {
    // A new hive has the top keys of a fresh installation, spelled as Windows spells them.
    bool machine = rootName_ == L"HKEY_LOCAL_MACHINE";
    root_.ChildOrNew(machine ? L"SOFTWARE" : L"Software");
    root_.ChildOrNew(machine ? L"SYSTEM" : L"Environment");
  }
  loaded_ = now;
}

bool HiveStore::Write() {
  // The temporary file sits beside the hive, so rename swaps it in as one step and readers find
  // either the old or the new file. The pid keeps the names of different processes apart.
  fs::path temp = file_.string() + ".tmp." + std::to_string(getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << SerializeHive(root_, rootName_);
    if (!out.good()) return false;
  }
  if (rename(temp.c_str(), file_.c_str()) != 0) return false;
  // Records this process's own write, so the next Refresh does not parse it again.
  loaded_ = Current();
  return true;
}

LSTATUS HiveStore::Read(const std::function<LSTATUS(RegKey&)>& read) {
  std::lock_guard guard(mutex_);
  // The shared lock lets other processes read at the same time but holds off writers.
  FileLock lock(LockFile(file_), LOCK_SH);
  Refresh();
  return read(root_);
}

LSTATUS HiveStore::Modify(const std::function<LSTATUS(RegKey&, bool&)>& change) {
  std::lock_guard guard(mutex_);
  FileLock lock(LockFile(file_), LOCK_EX);
  Refresh();
  // A full copy taken before the change, so that a failed write can put the tree back to what the
  // file holds.
  RegKey before = root_;
  bool changed = false;
  LSTATUS status = change(root_, changed);
  // The function must set `changed` whenever it edits the tree; otherwise the edit stays in memory
  // and is lost at the next reload.
  if (changed && !Write()) {
    root_ = std::move(before);
    return ERROR_CANTWRITE;
  }
  return status;
}

FILETIME HiveStore::LastWrite() {
  return FileTimeFromTimespec(Current().modified);
}

HiveStore& StoreFor(Hive hive) {
  static std::mutex lock;
  // The map is allocated once and not destroyed, so the references handed out stay valid even
  // while the process is exiting.
  static auto* stores = new std::map<fs::path, std::unique_ptr<HiveStore>>;
  bool machine = hive == Hive::LocalMachine;
  fs::path file = CurrentMachine().root / "registry" / (machine ? "HKLM.reg" : "HKCU.reg");
  std::lock_guard guard(lock);
  auto& store = (*stores)[file];
  if (!store) store = std::make_unique<HiveStore>(file, machine ? L"HKEY_LOCAL_MACHINE" : L"HKEY_CURRENT_USER");
  return *store;
}

}  // namespace winlayer
