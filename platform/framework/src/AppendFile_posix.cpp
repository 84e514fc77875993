/*
 * Implements the append-only file on a POSIX descriptor, where O_APPEND moves each write to the
 * current end of the file.
 */
#include <fcntl.h>
#include <unistd.h>

#include <utility>

#include "AppendFile.h"

AppendFile::AppendFile(const std::filesystem::path& file)
    : handle_(::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)) {}

AppendFile::~AppendFile() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

AppendFile::AppendFile(AppendFile&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

// The old descriptor passes to other and is closed by its destructor.
AppendFile& AppendFile::operator=(AppendFile&& other) noexcept {
  std::swap(handle_, other.handle_);
  return *this;
}

bool AppendFile::IsOpen() const { return handle_ >= 0; }

// A short write is reported as false and not continued, because another process could append in
// between.
bool AppendFile::Append(std::string_view bytes) {
  if (handle_ < 0) return false;
  return ::write(static_cast<int>(handle_), bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}
