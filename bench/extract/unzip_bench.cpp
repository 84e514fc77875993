// Unpacks one archive the way the setup program does (Unzip7zip, with the setup log open),
// for timing from outside the process.
//   unzip_bench ARCHIVE DESTINATION       (Windows paths of the machine in $WINLAYER_ROOT)
// Exit code 0 when every entry was unpacked.
#include <cstdio>
#include <string>

#include "install/extract/unzip7zip.h"
#include "support/log.h"
#include "win32/api.h"

namespace {
std::wstring Wide(const char* text) {
  const int units = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring wide(units > 0 ? units - 1 : 0, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), units);
  return wide;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: unzip_bench ARCHIVE DESTINATION\n");
    return 2;
  }
  const std::wstring archive = Wide(argv[1]);
  const std::wstring destination = Wide(argv[2]);
  OpenLog(false, (destination + L"\\..\\unzip_bench.log").c_str(), 10);
  CreateDirectoryW(destination.c_str(), nullptr);
  const bool unpacked = Unzip7zip(archive.c_str(), destination.c_str(), nullptr);
  std::puts(unpacked ? "unpacked" : "failed");
  return unpacked ? 0 : 1;
}
