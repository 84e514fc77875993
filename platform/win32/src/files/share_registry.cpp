/*
 * Keeps open files as file names in a shared folder, so separate processes can see each other's
 * share modes. A caller takes a ShareLock, asks CheckShareModes or DeleteBlocked, and then acts or
 * calls RecordOpen before letting the lock go. Both checks read the folder through LiveRecords,
 * which also clears out entries left by dead processes. An entry otherwise lasts until its
 * OpenRecord is destroyed.
 */
#include "files/share_registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/machine.h"
#include "win32/errors.h"
#include "win32/files.h"

namespace winlayer {
namespace fs = std::filesystem;
namespace {

fs::path RunFolder() { return CurrentMachine().root / "run"; }
fs::path RecordFolder() { return RunFolder() / "open-files"; }

// Start time of a process in clock ticks since boot (field 22 of /proc/<pid>/stat); 0 if gone.
unsigned long long StartTime(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The process name in parentheses may itself contain spaces or ")", so fields are counted from
  // the last ")". Skipping ") " leaves field 3 as the first one read, which is why the loop starts
  // at 3.
  auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i)
    if (i == 22) return std::stoull(field);
  return 0;
}

unsigned long long OwnStartTime() {
  static const unsigned long long value = StartTime(getpid());
  return value;
}

struct Record {
  std::string file;
  pid_t pid = 0;
  unsigned long long start = 0;
  unsigned access = 0;
  DWORD share = 0;
};

// The closing dot matters: "803-1a." does not match a record of inode 1ab, which begins
// "803-1ab.".
std::string Prefix(const FileIdentity& file) {
  char text[64];
  std::snprintf(text, sizeof(text), "%llx-%llx.", static_cast<unsigned long long>(file.device),
                static_cast<unsigned long long>(file.inode));
  return text;
}

bool Alive(const Record& record) {
  // The same pid with another start time is a leftover from an earlier process.
  if (record.pid == getpid()) return record.start == OwnStartTime();
  // Signal 0 sends nothing and just tests for existence; EPERM means the process exists but
  // belongs to another user.
  if (kill(record.pid, 0) != 0 && errno != EPERM) return false;
  return StartTime(record.pid) == record.start;
}

// The live records of one file; records of dead processes are removed on the way.
std::vector<Record> LiveRecords(const FileIdentity& file) {
  std::vector<Record> records;
  std::string prefix = Prefix(file);
  fs::path folder = RecordFolder();
  DIR* dir = opendir(folder.c_str());
  // Without a record folder nothing has been recorded, so there are no conflicts.
  if (!dir) return records;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name.rfind(prefix, 0) != 0) continue;
    Record record;
    unsigned long long seq = 0;
    int pid = 0;
    unsigned share = 0;
    // All five numbers must parse, or the entry is skipped and left in place. The sequence is read
    // just to reach the fields after it.
    if (std::sscanf(name.c_str() + prefix.size(), "%d.%llu.%llu.%u.%u", &pid, &record.start, &seq, &record.access,
                    &share) != 5)
      continue;
    record.pid = pid;
    record.share = share;
    record.file = (folder / name).string();
    if (Alive(record))
      records.push_back(record);
    else
      unlink(record.file.c_str());
  }
  closedir(dir);
  return records;
}

}  // namespace

// Execute counts as read, and append as write. An open for attributes alone gives 0, which
// CheckShareModes lets pass and RecordOpen does not record.
unsigned ConflictingAccess(DWORD desired) {
  unsigned access = 0;
  if (desired & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA | FILE_EXECUTE | GENERIC_EXECUTE)) access |= kShareRead;
  if (desired & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA)) access |= kShareWrite;
  if (desired & (DELETE | GENERIC_ALL)) access |= kShareDelete;
  return access;
}

ShareLock::ShareLock() {
  std::error_code ec;
  fs::create_directories(RecordFolder(), ec);
  // O_CLOEXEC keeps the descriptor out of programs started meanwhile, which would otherwise keep
  // the flock held after this process closes it.
  fd_ = open((RunFolder() / "open-files.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ >= 0)
    while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

ShareLock::~ShareLock() {
  if (fd_ >= 0) close(fd_);  // releases the lock
}

OpenRecord::~OpenRecord() { unlink(path_.c_str()); }

DWORD CheckShareModes(const FileIdentity& file, unsigned access, DWORD share) {
  if (!access) return ERROR_SUCCESS;
  auto shares = [](DWORD mode, unsigned bits) {
    return (!(bits & kShareRead) || (mode & FILE_SHARE_READ)) && (!(bits & kShareWrite) || (mode & FILE_SHARE_WRITE)) &&
           (!(bits & kShareDelete) || (mode & FILE_SHARE_DELETE));
  };
  // Both directions must agree. If a reader shares only read (access 1, share 1), a new writer
  // that shares everything (access 2, share 7) still fails, because the reader did not allow
  // writing.
  for (const Record& other : LiveRecords(file))
    if (!shares(other.share, access) || !shares(share, other.access)) return ERROR_SHARING_VIOLATION;
  return ERROR_SUCCESS;
}

std::unique_ptr<OpenRecord> RecordOpen(const FileIdentity& file, unsigned access, DWORD share) {
  if (!access) return nullptr;
  // Keeps two opens of one file with equal modes apart; with a common name, closing the first
  // would remove the record of the second.
  static std::atomic<unsigned long long> sequence{0};
  char name[160];
  // A first open by pid 4242 for reading, sharing read and write, ends in ".0.1.3" after the pid
  // and start time. The mask keeps the three FILE_SHARE bits.
  std::snprintf(name, sizeof(name), "%s%d.%llu.%llu.%u.%u", Prefix(file).c_str(), static_cast<int>(getpid()),
                OwnStartTime(), sequence.fetch_add(1), access, static_cast<unsigned>(share & 7));
  std::string path = (RecordFolder() / name).string();
  // The name carries all the data, so the file stays empty and is closed at once.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) close(fd);
  return std::make_unique<OpenRecord>(path);
}

bool DeleteBlocked(const FileIdentity& file) {
  for (const Record& other : LiveRecords(file))
    if (!(other.share & FILE_SHARE_DELETE)) return true;
  return false;
}

}  // namespace winlayer
