// BSTR: a 32-bit byte count stored right before the characters, then a null character.
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "win32/com.h"

namespace {

// One block: [byte count][bytes][null character].
BSTR AllocateBytes(const void* data, UINT bytes) {
  auto* block = static_cast<char*>(std::malloc(sizeof(DWORD) + bytes + sizeof(OLECHAR)));
  if (!block) return nullptr;
  DWORD count = bytes;
  std::memcpy(block, &count, sizeof count);
  // The caller gets a pointer past the count, so the block can only be freed through
  // SysFreeString, which steps back to its start.
  char* text = block + sizeof(DWORD);
  // With null data the characters stay uninitialised for the caller to fill; only the count and
  // the terminator are set.
  if (data) std::memcpy(text, data, bytes);
  std::memset(text + bytes, 0, sizeof(OLECHAR));
  return reinterpret_cast<BSTR>(text);
}

char* BlockOf(BSTR bstr) { return reinterpret_cast<char*>(bstr) - sizeof(DWORD); }

}  // namespace

BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
  // Keeps the byte count plus the room for prefix and terminator within 32 bits, so the cast below
  // cannot truncate.
  if (ui > (0xFFFFFFFFu - 2 * sizeof(DWORD)) / sizeof(OLECHAR)) return nullptr;
  return AllocateBytes(strIn, static_cast<UINT>(ui * sizeof(OLECHAR)));
}

BSTR WINAPI SysAllocString(const OLECHAR* psz) {
  if (!psz) return nullptr;
  return SysAllocStringLen(psz, static_cast<UINT>(std::wcslen(psz)));
}

BSTR WINAPI SysAllocStringByteLen(LPCSTR psz, UINT len) {
  if (len > 0xFFFFFFFFu - 2 * sizeof(DWORD)) return nullptr;
  return AllocateBytes(psz, len);
}

INT WINAPI SysReAllocString(BSTR* pbstr, const OLECHAR* psz) {
  if (!pbstr) return FALSE;
  // The copy is made before the old string is freed, so psz may point into *pbstr, and a failed
  // allocation leaves the old string in place. A null psz stores null and succeeds.
  BSTR fresh = SysAllocString(psz);
  if (psz && !fresh) return FALSE;
  SysFreeString(*pbstr);
  *pbstr = fresh;
  return TRUE;
}

UINT WINAPI SysStringByteLen(BSTR bstr) {
  if (!bstr) return 0;
  DWORD count;
  std::memcpy(&count, BlockOf(bstr), sizeof count);
  return count;
}

UINT WINAPI SysStringLen(BSTR pbstr) { return SysStringByteLen(pbstr) / sizeof(OLECHAR); }

void WINAPI SysFreeString(BSTR bstrString) {
  if (bstrString) std::free(BlockOf(bstrString));
}
