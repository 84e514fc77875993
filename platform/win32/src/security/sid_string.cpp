// SIDs to and from their text form ("S-1-5-32-545"); the results are LocalAlloc memory.
#include <cstring>

#include "security/sid_bytes.h"
#include "win32/security.h"

// On success the caller owns the string and releases it with LocalFree; on failure *StringSid is
// not written.
BOOL WINAPI ConvertSidToStringSidW(PSID Sid, LPWSTR* StringSid) {
  if (!StringSid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!winlayer::ValidSidLength(Sid)) {
    SetLastError(ERROR_INVALID_SID);
    return FALSE;
  }
  std::wstring text = winlayer::SidToString(Sid);
  // Counted in bytes, with one more character for the terminator that the copy below includes.
  size_t bytes = (text.size() + 1) * sizeof(WCHAR);
  auto* out = static_cast<LPWSTR>(LocalAlloc(LMEM_FIXED, bytes));
  if (!out) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  std::memcpy(out, text.c_str(), bytes);
  *StringSid = out;
  return TRUE;
}

BOOL WINAPI ConvertStringSidToSidW(LPCWSTR StringSid, PSID* Sid) {
  if (!StringSid || !Sid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Also takes abbreviations such as "BA", which becomes the 16 bytes of S-1-5-32-544.
  auto sid = winlayer::SidFromString(StringSid);
  if (!sid) {
    SetLastError(ERROR_INVALID_SID);
    return FALSE;
  }
  // The caller releases this block with LocalFree, not FreeSid.
  auto* out = static_cast<PSID>(LocalAlloc(LMEM_FIXED, sid->size()));
  if (!out) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  std::memcpy(out, sid->data(), sid->size());
  *Sid = out;
  return TRUE;
}
