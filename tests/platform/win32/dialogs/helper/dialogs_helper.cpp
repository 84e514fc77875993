// Shows one Yes/No message box in another process and prints its result.
#include <cstdio>

#include "win32/api.h"

int main() {
  std::printf("%d\n", MessageBoxW(nullptr, L"From the helper", L"Helper", MB_YESNO | MB_ICONQUESTION));
  return 0;
}
