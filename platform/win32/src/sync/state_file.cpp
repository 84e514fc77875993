/*
 * Gives one process at a time the use of a small state file. Lock returns an object that owns the
 * locked descriptor, and closing that descriptor, on destruction or move assignment, releases the
 * lock. Reads and writes belong between the two.
 */
#include "sync/state_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace winlayer {

std::optional<StateFile> StateFile::Lock(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  for (;;) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return std::nullopt;
    int locked;
    // A signal can interrupt the wait for the lock; that is no failure, so it is tried again.
    do locked = flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    struct stat opened {}, current {};
    // The descriptor and the path must still name the same inode. Otherwise this process would
    // hold a lock on an unlinked file while others lock the new one.
    if (locked == 0 && fstat(fd, &opened) == 0 && stat(path.c_str(), &current) == 0 &&
        opened.st_ino == current.st_ino && opened.st_dev == current.st_dev)
      return StateFile(fd, path);
    close(fd);
    if (locked != 0) return std::nullopt;
    // Removed (or replaced) while we waited: open the current file.
  }
}

StateFile& StateFile::operator=(StateFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    // Marks the source as empty so that its destructor does not close the descriptor now owned
    // here.
    other.fd_ = -1;
  }
  return *this;
}

StateFile::~StateFile() {
  if (fd_ >= 0) close(fd_);
}

std::string StateFile::Read() const {
  std::string text;
  char buffer[4096];
  off_t offset = 0;
  for (;;) {
    ssize_t count = pread(fd_, buffer, sizeof buffer, offset);
    if (count <= 0) break;
    text.append(buffer, static_cast<size_t>(count));
    offset += count;
  }
  return text;
}

namespace {

bool WriteAt(int fd, const std::string& text, off_t offset) {
  size_t done = 0;
  // pwrite may store fewer bytes than asked, so each round goes on from `done`.
  while (done < text.size()) {
    ssize_t count = pwrite(fd, text.data() + done, text.size() - done, offset + static_cast<off_t>(done));
    if (count <= 0) return false;
    done += static_cast<size_t>(count);
  }
  return true;
}

}  // namespace

bool StateFile::Write(const std::string& text) const {
  // Truncating first keeps the tail of a longer old text from surviving behind a shorter new one.
  return ftruncate(fd_, 0) == 0 && WriteAt(fd_, text, 0);
}

bool StateFile::Append(const std::string& text) const {
  struct stat info {};
  return fstat(fd_, &info) == 0 && WriteAt(fd_, text, info.st_size);
}

void StateFile::Remove() const { unlink(path_.c_str()); }

}  // namespace winlayer
