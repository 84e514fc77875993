// A second process for the cross-process tests of mutexes and registered messages.
//   hold-mutex NAME    create NAME owned, print "owned <last error>", then wait forever
//   hold-handle NAME   create NAME without owning it, print "ready", then wait forever
//   try-mutex NAME     create NAME, print "<last error> <result of a zero-time wait>"
//   open-mutex NAME    print "opened" or "error <code>" for OpenMutexW
//   register NAME      print RegisterWindowMessageW(NAME)
#include <cstdio>
#include <string>

#include "core/unicode.h"
#include "win32/api.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  std::string mode = argv[1];
  std::wstring name = winlayer::FromUtf8(argv[2]);
  if (mode == "hold-mutex" || mode == "hold-handle") {
    HANDLE mutex = CreateMutexW(nullptr, mode == "hold-mutex", name.c_str());
    if (mode == "hold-mutex")
      std::printf("owned %lu\n", static_cast<unsigned long>(GetLastError()));
    else
      std::printf("ready\n");
    std::fflush(stdout);
    Sleep(INFINITE);
    CloseHandle(mutex);
  } else if (mode == "try-mutex") {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    DWORD error = GetLastError();
    DWORD wait = WaitForSingleObject(mutex, 0);
    std::printf("%lu %lu\n", static_cast<unsigned long>(error), static_cast<unsigned long>(wait));
    CloseHandle(mutex);
  } else if (mode == "open-mutex") {
    HANDLE mutex = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, name.c_str());
    if (mutex)
      std::printf("opened\n");
    else
      std::printf("error %lu\n", static_cast<unsigned long>(GetLastError()));
  } else if (mode == "register") {
    std::printf("%u\n", RegisterWindowMessageW(name.c_str()));
  } else {
    return 2;
  }
  return 0;
}
