/*
 * Finds the file object of a handle, and when that object ends, unlinks a delete-on-close file
 * before closing its descriptor.
 */
#include "files/file_object.h"

#include <unistd.h>

#include "win32/errors.h"

namespace winlayer {

FileObject::~FileObject() {
  if (!deleteOnClose_.empty()) unlink(deleteOnClose_.c_str());
  close(fd_);
}

std::shared_ptr<FileObject> FileOfHandle(HANDLE handle) {
  auto file = ReferenceHandleAs<FileObject>(handle);
  if (!file) SetLastError(ERROR_INVALID_HANDLE);
  return file;
}

}  // namespace winlayer
