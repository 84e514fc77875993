// Test helper, another process of the machine: tries what someone swapping a file or folder
// of the install folder would do to the path given (open it for writing, delete it, rename
// it) and prints "write <error> delete <error> rename <error>", 0 for each that succeeded.
#include <cstdio>
#include <string>

#include "core/unicode.h"
#include "win32/api.h"

namespace {
unsigned long Outcome(BOOL ok) { return ok ? 0 : static_cast<unsigned long>(GetLastError()); }
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::wstring path = winlayer::FromUtf8(argv[1]);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);

  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  const unsigned long write = Outcome(file != INVALID_HANDLE_VALUE);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  const unsigned long removal = Outcome(folder ? RemoveDirectoryW(path.c_str()) : DeleteFileW(path.c_str()));
  const unsigned long rename = Outcome(MoveFileW(path.c_str(), (path + L".swapped").c_str()));
  std::printf("write %lu delete %lu rename %lu\n", write, removal, rename);
  return 0;
}
