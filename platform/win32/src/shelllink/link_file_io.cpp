/*
 * Reads a whole file into a byte vector and writes one back, reporting failures as HRESULTs made
 * from the last Win32 error. Each function holds its handle in a scoped owner, so every return
 * path closes it.
 */
#include "shelllink/link_file_io.h"

#include "win32/files.h"
#include "win32/handles.h"

namespace winlayer {
namespace {

// Sole owner of a file handle; copying is disabled because two owners would close the same handle
// twice.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (valid()) CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// Called inside the return statement, so the error code is taken before the owner's destructor
// closes the handle and can change it.
HRESULT LastError() { return HRESULT_FROM_WIN32(GetLastError()); }

}  // namespace

HRESULT ReadWholeFile(const std::wstring& path, Bytes& bytes) {
  FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return LastError();
  DWORD high = 0;
  DWORD size = GetFileSize(file.get(), &high);
  // A nonzero high half means 4 GB or more, beyond what the 32-bit size can express.
  if (high) return E_OUTOFMEMORY;  // no link is that large
  bytes.resize(size);
  DWORD read = 0;
  if (size && !ReadFile(file.get(), bytes.data(), size, &read, nullptr)) return LastError();
  // Shrinks the buffer to what was actually read; an empty file skips ReadFile and gives an empty
  // vector.
  bytes.resize(read);
  return S_OK;
}

HRESULT WriteWholeFile(const std::wstring& path, const Bytes& bytes) {
  // Replaces existing content, and the share mode of 0 keeps others from opening the file during
  // the write.
  FileHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return LastError();
  DWORD written = 0;
  if (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) return LastError();
  // A write can succeed yet store fewer bytes than asked, which counts as failure here.
  return written == bytes.size() ? S_OK : E_FAIL;
}

}  // namespace winlayer
