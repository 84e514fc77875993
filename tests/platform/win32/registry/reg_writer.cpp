// Test helper: writes COUNT DWORD values "<prefix><n>" = n under HKLM\SOFTWARE\Concurrent
// with SHSetValueW, then prints "done".
#include <cstdio>
#include <cstdlib>
#include <string>

#include "win32/api.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::string prefix = argv[1];
  int count = std::atoi(argv[2]);
  for (int n = 0; n < count; ++n) {
    std::wstring name(prefix.begin(), prefix.end());
    name += std::to_wstring(n);
    DWORD value = static_cast<DWORD>(n);
    if (SHSetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Concurrent", name.c_str(), REG_DWORD, &value, sizeof(value)) != 0)
      return 1;
  }
  std::printf("done\n");
  return 0;
}
