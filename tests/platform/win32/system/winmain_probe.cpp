// Test program built with the layer's entry point and resources: prints what wWinMain
// received, the full command line, and what it finds in its own resources.
#include <cstdio>
#include <string>

#include "core/unicode.h"
#include "win32/api.h"

namespace {

void PrintResource(LPCWSTR type, WORD id) {
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), type);
  if (!found) {
    std::printf("resource %u: error %lu\n", id, static_cast<unsigned long>(GetLastError()));
    return;
  }
  DWORD size = SizeofResource(nullptr, found);
  const char* data = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
  std::printf("resource %u: %lu [%s]\n", id, static_cast<unsigned long>(size), std::string(data, size).c_str());
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show) {
  std::printf("instance %d previous %d show %d\n", instance == GetModuleHandleW(nullptr), previous == nullptr, show);
  std::printf("lpCmdLine [%s]\n", winlayer::ToUtf8(commandLine).c_str());
  std::printf("GetCommandLineW [%s]\n", winlayer::ToUtf8(GetCommandLineW()).c_str());
  PrintResource(L"SkinZip", 133);
  PrintResource(L"license_en", 134);
  PrintResource(L"NoSuchType", 133);
  PrintResource(L"SKINZIP", 999);
  return 7;
}
