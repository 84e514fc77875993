// Microsoft's compiler: it spells type names "class X", and debuggers learn thread names
// from a structured exception raised in the process.
#include <excpt.h>

#include "support/base_thread.h"
#include "support/thread_name.h"

std::string RuntimeTypeName(const std::type_info& type) { return type.name(); }

namespace {

constexpr DWORD kSetThreadNameException = 0x406D1388;

#pragma pack(push, 8)
struct ThreadNameInfo {
  DWORD type;  // 0x1000
  LPCSTR name;
  DWORD threadId;
  DWORD flags;
};
#pragma pack(pop)

}  // namespace

void CBaseThread::SetDebuggerThreadName(LPCSTR name, DWORD threadId) {
  ThreadNameInfo info = {0x1000, name, threadId, 0};
  __try {
    RaiseException(kSetThreadNameException, 0, sizeof(info) / sizeof(ULONG_PTR), reinterpret_cast<ULONG_PTR*>(&info));
  } __except (EXCEPTION_EXECUTE_HANDLER) {
  }
}
