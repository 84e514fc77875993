// The kernel object behind a file handle from CreateFileW.
#pragma once

#include <filesystem>
#include <memory>

#include "core/handles.h"
#include "files/share_registry.h"

namespace winlayer {

class FileObject : public KernelObject {
 public:
  FileObject(int fd, unsigned access, std::unique_ptr<OpenRecord> record, std::filesystem::path deleteOnClose,
             wchar_t drive)
      : fd_(fd), access_(access), record_(std::move(record)), deleteOnClose_(std::move(deleteOnClose)), drive_(drive) {}
  ~FileObject() override;

  int fd() const { return fd_; }
  bool CanRead() const { return access_ & kShareRead; }
  bool CanWrite() const { return access_ & kShareWrite; }
  wchar_t drive() const { return drive_; }  // the letter of the drive it was opened on

 private:
  int fd_;
  unsigned access_;
  std::unique_ptr<OpenRecord> record_;
  std::filesystem::path deleteOnClose_;
  wchar_t drive_;
};

// The file object of a handle, or null with ERROR_INVALID_HANDLE set.
std::shared_ptr<FileObject> FileOfHandle(HANDLE handle);

}  // namespace winlayer
