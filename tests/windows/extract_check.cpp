// Under Wine: the extraction with a given number of threads, as the setup program unpacks its
// payload. Prints "unpacked" or "failed"; exits 0 when every entry was unpacked.
//   extract_check ARCHIVE DESTINATION THREADS
#include <cstdio>
#include <cwchar>

#include "install/extract/unzip7zip.h"
#include "support/scoped_handle.h"
#include "win32/api.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::printf("usage: extract_check ARCHIVE DESTINATION THREADS\n");
    return 2;
  }
  const UINT threads = static_cast<UINT>(std::wcstoul(argv[3], nullptr, 10));
  CreateDirectoryW(argv[2], nullptr);
  const ScopedHandle archive(
      CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  const bool unpacked = archive.IsValid() && Unzip7zipFile(archive.Get(), argv[2], nullptr, threads);
  std::printf(unpacked ? "unpacked\n" : "failed\n");
  return unpacked ? 0 : 1;
}
