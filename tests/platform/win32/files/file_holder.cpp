// Test helper: opens a file with the given access and share mode, prints "open <error>",
// and holds it until its standard input closes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/unicode.h"
#include "win32/api.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  std::wstring path = winlayer::FromUtf8(argv[1]);
  DWORD access = std::strtoul(argv[2], nullptr, 0), share = std::strtoul(argv[3], nullptr, 0);
  HANDLE file = CreateFileW(path.c_str(), access, share, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  std::printf("open %lu\n", static_cast<unsigned long>(file == INVALID_HANDLE_VALUE ? GetLastError() : 0));
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return 0;
}
