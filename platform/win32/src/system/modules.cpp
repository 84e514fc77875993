// Modules: the executable (its load address is its HINSTANCE), the shared objects loaded
// into the process, and the system libraries of system/exports.h.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "core/paths.h"
#include "core/unicode.h"
#include "resources/resource_modules.h"
#include "system/exports.h"
#include "system/library_search.h"
#include "text/buffers.h"
#include "text/codepage.h"
#include "win32/errors.h"
#include "win32/system.h"
#include "win32/text.h"

namespace fs = std::filesystem;

namespace {

// One image mapped in the process; its base doubles as the HMODULE given to callers.
struct LoadedObject {
  uintptr_t base = 0;
  std::string path;  // empty for the executable
};

int Collect(dl_phdr_info* info, size_t, void* data) {
  // The base is the load offset plus the lowest PT_LOAD address. An image linked at 0x400000 with
  // offset 0 has base 0x400000; one linked at 0 has its offset as base.
  uintptr_t lowest = UINTPTR_MAX;
  for (int i = 0; i < info->dlpi_phnum; ++i)
    if (info->dlpi_phdr[i].p_type == PT_LOAD && info->dlpi_phdr[i].p_vaddr < lowest) lowest = info->dlpi_phdr[i].p_vaddr;
  static_cast<std::vector<LoadedObject>*>(data)->push_back(
      LoadedObject{info->dlpi_addr + (lowest == UINTPTR_MAX ? 0 : lowest), info->dlpi_name ? info->dlpi_name : ""});
  // Zero tells dl_iterate_phdr to go on to the next object.
  return 0;
}

// Takes a new snapshot on each call, so libraries loaded or closed since the last one are
// accounted for.
std::vector<LoadedObject> LoadedObjects() {
  std::vector<LoadedObject> objects;
  dl_iterate_phdr(Collect, &objects);
  return objects;
}

// The host file of a module: the executable for its handle or null, else the shared object.
std::optional<fs::path> ModuleFile(HMODULE module) {
  std::error_code ec;
  // If the link cannot be read, the result is an empty path, not nullopt.
  if (!module || module == winlayer::MainModule()) return fs::read_symlink("/proc/self/exe", ec);
  for (const auto& object : LoadedObjects())
    if (object.base == reinterpret_cast<uintptr_t>(module) && !object.path.empty()) return fs::path(object.path);
  return std::nullopt;
}

// Symbolic links are resolved first, and the path is used as given if that fails. A file with no
// Windows path is reported under its host path.
std::wstring WindowsNameOf(const fs::path& host) {
  std::error_code ec;
  fs::path real = fs::canonical(host, ec);
  if (auto windows = winlayer::WindowsPath(ec ? host : real)) return *windows;
  return winlayer::FromUtf8(host.string());
}

std::mutex g_lock;
// Holds only what LoadLibraryW opened. GetProcAddress looks here first and FreeLibrary accepts
// nothing else besides system libraries; access needs g_lock.
std::map<HMODULE, void*> g_loaded;  // LoadLibraryW results: handle -> dlopen handle

}  // namespace

// Tries the system libraries, then the executable's file name, then the loaded shared objects,
// ignoring case. Nothing is loaded and no reference is taken.
HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName) {
  if (!lpModuleName) return winlayer::MainModule();
  if (HMODULE system = winlayer::SystemModule(lpModuleName)) return system;
  std::wstring wanted = lpModuleName;
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
  // name.
  wanted = wanted.substr(wanted.find_last_of(L"\\/") + 1);
  if (auto exe = ModuleFile(nullptr); exe && winlayer::EqualNoCase(winlayer::FromUtf8(exe->filename().string()), wanted))
    return winlayer::MainModule();
  for (const auto& object : LoadedObjects())
    if (!object.path.empty() && winlayer::EqualNoCase(winlayer::FromUtf8(fs::path(object.path).filename().string()), wanted))
      return reinterpret_cast<HMODULE>(object.base);
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
  if (!lpModuleName) return GetModuleHandleW(nullptr);
  return GetModuleHandleW(winlayer::FromCodePage(lpModuleName, CP_ACP).c_str());
}

// With the FROM_ADDRESS flag the name argument is really an address inside the module and must not
// be read as text. Of the flags, only this one is looked at.
BOOL WINAPI GetModuleHandleExW(DWORD dwFlags, LPCWSTR lpModuleName, HMODULE* phModule) {
  if (!phModule) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *phModule = (dwFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)
                  ? winlayer::ModuleOfAddress(reinterpret_cast<const void*>(lpModuleName))
                  : GetModuleHandleW(lpModuleName);
  if (!*phModule) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

// System libraries are answered from the export table, by name or ordinal. Other modules go to
// dlsym, with the handle saved by LoadLibraryW or, failing that, one obtained from the module's
// file.
FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  if (winlayer::IsSystemModule(hModule)) {
    FARPROC function = winlayer::SystemExport(hModule, lpProcName);
    if (!function) SetLastError(ERROR_PROC_NOT_FOUND);
    return function;
  }
  // dlsym knows only names, so ordinals are refused here before they could be taken for a string
  // pointer.
  if (!lpProcName || IS_INTRESOURCE(lpProcName)) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  void* handle = nullptr;
  {
    std::lock_guard guard(g_lock);
    auto it = g_loaded.find(hModule);
    if (it != g_loaded.end()) handle = it->second;
  }
  if (!handle) {
    auto file = ModuleFile(hModule);
    if (!file) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
    // dlopen(nullptr) gives the handle of the main program. RTLD_NOLOAD yields a handle only if
    // the object is already in the process, so a lookup never loads a library.
    handle = hModule == winlayer::MainModule() ? dlopen(nullptr, RTLD_NOW) : dlopen(file->c_str(), RTLD_NOW | RTLD_NOLOAD);
  }
  void* symbol = handle ? dlsym(handle, lpProcName) : nullptr;
  if (!symbol) SetLastError(ERROR_PROC_NOT_FOUND);
  return reinterpret_cast<FARPROC>(symbol);
}

HMODULE WINAPI LoadLibraryW(LPCWSTR lpLibFileName) {
  if (!lpLibFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (HMODULE system = winlayer::SystemModule(lpLibFileName)) return system;
  const std::wstring name = lpLibFileName;
  void* handle = nullptr;
  // A slash or colon means the caller named a place, so only that path is tried. A bare name goes
  // through the search order.
  if (name.find_first_of(L"\\/:") == std::wstring::npos) {
    for (const auto& candidate : winlayer::LibrarySearchPaths(name)) {
      auto host = winlayer::HostPath(candidate);
      std::error_code ec;
      if (host && fs::is_regular_file(*host, ec)) {
        handle = dlopen(host->c_str(), RTLD_NOW);
        // The first existing file settles the search, even when dlopen rejects it; later folders
        // are not tried.
        break;
      }
    }
  } else if (auto host = winlayer::HostPath(name)) {
    handle = dlopen(host->c_str(), RTLD_NOW);
  }
  if (!handle) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  link_map* map = nullptr;
  // The dlopen handle is not the load address. The link map gives the object's path, which is
  // matched against the loaded objects to find the base that serves as HMODULE.
  dlinfo(handle, RTLD_DI_LINKMAP, &map);
  HMODULE module = nullptr;
  for (const auto& object : LoadedObjects())
    if (map && object.path == map->l_name) module = reinterpret_cast<HMODULE>(object.base);
  if (!module) {
    // Without a base there is no handle to return, so the reference just taken is given back.
    dlclose(handle);
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::lock_guard guard(g_lock);
  g_loaded[module] = handle;
  return module;
}

BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
  // System libraries are table entries with nothing to release, so freeing them just succeeds.
  if (winlayer::IsSystemModule(hLibModule)) return TRUE;
  std::lock_guard guard(g_lock);
  auto it = g_loaded.find(hLibModule);
  if (it == g_loaded.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  dlclose(it->second);
  g_loaded.erase(it);
  return TRUE;
}

// A null module matches no system library and so falls through to the executable. Success returns
// the length without the zero.
DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
  std::wstring name;
  if (const wchar_t* system = winlayer::SystemModuleName(hModule)) {
    name = system;
  } else if (auto file = ModuleFile(hModule)) {
    name = WindowsNameOf(*file);
  } else {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (!lpFilename || nSize == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  winlayer::CopyTruncated(name, lpFilename, nSize);
  // A name of exactly nSize characters is already too long, as the zero needs a place: with 10 and
  // 10, nine characters are copied and 10 is returned.
  if (name.size() >= nSize) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return nSize;
  }
  // Clears the last error, so a caller that checks it after the call does not see an old failure.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(name.size());
}

DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  wchar_t wide[4 * MAX_PATH];
  DWORD length = GetModuleFileNameW(hModule, wide, 4 * MAX_PATH);
  if (!length) return 0;
  std::string narrow = winlayer::ToCodePage(std::wstring_view(wide, length), CP_ACP);
  // Must come before nSize - 1 below, which would wrap around for a size of 0.
  if (!lpFilename || nSize == 0) return 0;
  // The limit counts bytes in the ANSI code page, where one character may take several, so it is
  // applied after the conversion.
  size_t n = std::min<size_t>(narrow.size(), nSize - 1);
  std::memcpy(lpFilename, narrow.data(), n);
  lpFilename[n] = 0;
  if (narrow.size() >= nSize) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return nSize;
  }
  return static_cast<DWORD>(n);
}

DWORD WINAPI GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }
