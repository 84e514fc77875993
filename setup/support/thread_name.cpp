// The thread name announced for a worker: "<module>_<class>_<name>".
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "support/base_thread.h"
#include "support/thread_name.h"

namespace {

constexpr size_t kNameBytes = 128;
constexpr size_t kNameMaxChars = 126;
// A module name of 123 characters plus "_" leaves 2 of the 126 for the class name.
constexpr size_t kModuleMaxChars = 123;
constexpr int kWideNameUnits = MAX_PATH;

// The class name: what follows "class " in the type name (searched ignoring case).
std::string ClassName(const std::type_info& type) {
  std::string name = RuntimeTypeName(type);
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  // Lower-casing keeps the length, so the position found also holds in name: "class CLogBase"
  // gives "CLogBase", and a name without the prefix is returned whole.
  const size_t prefix = lower.find("class ");
  return prefix == std::string::npos ? name : name.substr(prefix + 6);
}

// File name without folder and extension of the module holding `address`; empty when
// the module cannot be found.
std::string ModuleBaseName(const void* address) {
  HMODULE module = nullptr;
  // The reference count stays unchanged, so the module handle must not be freed here.
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCWSTR>(address), &module))
    return {};
  char path[MAX_PATH] = {};
  if (GetModuleFileNameA(module, path, MAX_PATH) == 0) return {};
  std::string name = path;
  const size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  // Searched after the folder is cut off, so a dot in a folder name does no harm; "my.app.exe"
  // becomes "my.app".
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  if (name.size() > kModuleMaxChars) name.resize(kModuleMaxChars);
  return name;
}

}  // namespace

LPCSTR CBaseThread::BuildThreadName(LPCSTR name) {
  const std::string module = ModuleBaseName(reinterpret_cast<const void*>(&ThreadProc));
  std::string full = module + "_" + ClassName(typeid(*this)) + "_" + (name ? name : "");
  if (full.size() > kNameMaxChars) full.resize(kNameMaxChars);

  // Allocated once and reused: a later call overwrites the text behind the pointer returned
  // earlier, which the object owns.
  if (!m_threadName) m_threadName = std::make_unique<char[]>(kNameBytes);
  // At most 126 characters and the terminator, 127 of the 128 bytes.
  std::memcpy(m_threadName.get(), full.c_str(), full.size() + 1);

  if (!m_wideThreadName) m_wideThreadName = std::make_unique<wchar_t[]>(kWideNameUnits);
  MultiByteToWideChar(CP_ACP, 0, m_threadName.get(), -1, m_wideThreadName.get(), kWideNameUnits);
  return m_threadName.get();
}
