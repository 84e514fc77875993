// Holds something of the emulated machine until its standard input closes, for tests that
// need another program to be in the way:
//   hold file PATH    opens PATH (an existing file) sharing read and write but not delete
//   hold alone PATH   opens PATH (an existing file) sharing nothing
//   hold mutex NAME   creates and owns the named mutex
// Prints "held" once it holds; exit code 1 when it could not.
#include <cstdio>
#include <cstring>
#include <string>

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
    std::fprintf(stderr, "usage: hold file PATH | hold alone PATH | hold mutex NAME\n");
    return 2;
  }
  const std::wstring name = Wide(argv[2]);
  HANDLE held = nullptr;
  const bool alone = std::strcmp(argv[1], "alone") == 0;
  if (alone || std::strcmp(argv[1], "file") == 0) {
    held = CreateFileW(name.c_str(), GENERIC_READ, alone ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) held = nullptr;
  } else if (std::strcmp(argv[1], "mutex") == 0) {
    held = CreateMutexW(nullptr, TRUE, name.c_str());
  }
  if (held == nullptr) {
    std::fprintf(stderr, "hold: cannot hold %s\n", argv[2]);
    return 1;
  }
  std::puts("held");
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  CloseHandle(held);
  return 0;
}
