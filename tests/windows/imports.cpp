// For the Wine checks: a program that imports the system libraries the setup program imports
// and does nothing else. What it loads from beside itself is loaded before any program code.
#include "win32/api.h"

int main(int argc, char**) {
  if (argc > 1000) {  // never true: the calls are there for their imports only
    GetSystemMetrics(0);
    GetStockObject(0);
    RegCloseKey(nullptr);
    IsUserAnAdmin();
    PathFileExistsW(L"");
    CoUninitialize();
    SysFreeString(nullptr);
  }
  return 0;
}
