#include "install/payload_archive.h"

#include "support/file_links.h"
#include "support/folder_helpers.h"
#include "support/held_folder.h"
#include "support/log.h"
#include "support/scoped_handle.h"

namespace {
// The most bytes handed to one WriteFile call.
const DWORD kArchiveWriteSize = 1 << 24;

bool WriteAll(HANDLE file, const void* data, DWORD size) {
  const BYTE* bytes = static_cast<const BYTE*>(data);
  while (size > 0) {
    const DWORD piece = size < kArchiveWriteSize ? size : kArchiveWriteSize;
    DWORD written = 0;
    if (!WriteFile(file, bytes, piece, &written, nullptr) || written != piece) return false;
    bytes += piece;
    size -= piece;
  }
  return true;
}

// Empties the archive's place, which ordinary users can fill: a link goes as a link, a
// hard link as a name (its file keeps its attributes), a folder with what it holds (links
// below it removed as links), a file with the read-only retry.
void ClearArchivePlace(LPCWSTR archivePath) {
  const DWORD attributes = GetFileAttributesW(archivePath);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)))
    WriteLog(3, L"Archive place taken by a folder or link, removed: %s", archivePath);
  RemoveWhatIsAt(archivePath);
}
}  // namespace

bool UnzipPayloadArchive(const void* data, DWORD size, LPCWSTR archivePath, DWORD attributes, LPCWSTR destFolder,
                         const UnzipProgress* progress, UpdateJournal* journal) {
  if (data == nullptr || size == 0) return false;
  ClearArchivePlace(archivePath);
  // CREATE_NEW never opens what is there, a link planted after the deletion included.
  const ScopedHandle archive(CreateFileW(archivePath, GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                                         nullptr, CREATE_NEW, attributes | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (!archive.IsValid()) {
    WriteLog(3, L"Archive cannot be created, szZipFile = %s, error = %u", archivePath,
             static_cast<unsigned>(GetLastError()));
    return false;
  }
  if (!WriteAll(archive.Get(), data, size)) return false;
  return Unzip7zipFile(archive.Get(), destFolder, progress, ExtractionThreads(), journal);
}
