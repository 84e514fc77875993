// GCC and Clang, on Windows and on the layer: type names come in mangled form and there
// are no structured exceptions, so the debugger-facing announcement (an exception raised
// for a listening debugger) is not made at all. The name stays readable through
// GetWideThreadName.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "support/base_thread.h"
#include "support/thread_name.h"

std::string RuntimeTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

void CBaseThread::SetDebuggerThreadName(LPCSTR name, DWORD threadId) {}
