/*
 * Implements the append-only file on a Windows handle, kept as an integer so that the class needs
 * no Windows types.
 */
#include <utility>

#include "AppendFile.h"
#include "win32/api.h"

namespace {

HANDLE AsHandle(long long value) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(value)); }

}  // namespace

// FILE_APPEND_DATA without FILE_WRITE_DATA: every write goes to the end of the file.
AppendFile::AppendFile(const std::filesystem::path& file) {
  // Sharing all access lets other processes append at the same time, and rename or delete the file
  // while it is open.
  HANDLE handle = CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // On failure handle_ keeps its default -1, which the other methods take as closed.
  if (handle != INVALID_HANDLE_VALUE) handle_ = static_cast<long long>(reinterpret_cast<intptr_t>(handle));
}

AppendFile::~AppendFile() {
  if (handle_ != -1) CloseHandle(AsHandle(handle_));
}

AppendFile::AppendFile(AppendFile&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

// The old handle passes to other and is closed by its destructor.
AppendFile& AppendFile::operator=(AppendFile&& other) noexcept {
  std::swap(handle_, other.handle_);
  return *this;
}

bool AppendFile::IsOpen() const { return handle_ != -1; }

bool AppendFile::Append(std::string_view bytes) {
  if (handle_ == -1) return false;
  DWORD written = 0;
  return WriteFile(AsHandle(handle_), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}
