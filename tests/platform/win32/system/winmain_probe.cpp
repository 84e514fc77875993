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

// Writes a resource to a file in two pieces, the second through an explicit offset, and
// prints what the file then holds.
void WriteResourceToFile(LPCWSTR type, WORD id) {
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), type);
  DWORD size = SizeofResource(nullptr, found);
  const char* data = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
  HANDLE file = CreateFileW(L"C:\\resource.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  DWORD total = 0;
  WriteFile(file, data, 4, &written, nullptr);
  total += written;
  OVERLAPPED at{};
  at.Offset = 4;
  WriteFile(file, data + 4, size - 4, &written, &at);
  total += written;
  std::string back(size, '\0');
  DWORD read = 0;
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  ReadFile(file, back.data(), size, &read, nullptr);
  CloseHandle(file);
  std::printf("written %lu [%s]\n", static_cast<unsigned long>(total), back.substr(0, read).c_str());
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
  WriteResourceToFile(L"SkinZip", 133);
  return 7;
}
