// The SID functions of the Windows security API.
#include <cstdlib>
#include <cstring>

#include "security/sid_bytes.h"
#include "win32/security.h"

using winlayer::ValidSidLength;

BOOL WINAPI IsValidSid(PSID pSid) { return ValidSidLength(pSid) != 0; }

// Measures with ValidSidLength, so a null or malformed SID gives 0; the last error stays
// untouched.
DWORD WINAPI GetLengthSid(PSID pSid) { return static_cast<DWORD>(ValidSidLength(pSid)); }

// Clears the last error first, and SameSid sets none: FALSE leaves ERROR_SUCCESS both for
// different SIDs and for a malformed one.
BOOL WINAPI EqualSid(PSID pSid1, PSID pSid2) {
  SetLastError(ERROR_SUCCESS);
  return winlayer::SameSid(pSid1, pSid2);
}

BOOL WINAPI CopySid(DWORD nDestinationSidLength, PSID pDestinationSid, PSID pSourceSid) {
  size_t length = ValidSidLength(pSourceSid);
  if (length == 0) {
    SetLastError(ERROR_INVALID_SID);
    return FALSE;
  }
  if (nDestinationSidLength < length || !pDestinationSid) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  // memmove lets source and destination overlap.
  std::memmove(pDestinationSid, pSourceSid, length);
  return TRUE;
}

// The fixed part is 8 bytes and each subauthority adds 4: a count of 2 gives 16.
DWORD WINAPI GetSidLengthRequired(BYTE nSubAuthorityCount) { return 8 + 4 * DWORD(nSubAuthorityCount); }

// Writes the 8-byte header alone. The subauthorities keep what the buffer held, so the caller
// fills them in afterwards, and the buffer must have GetSidLengthRequired bytes.
BOOL WINAPI InitializeSid(PSID Sid, PSID_IDENTIFIER_AUTHORITY pIdentifierAuthority, BYTE nSubAuthorityCount) {
  if (!Sid || !pIdentifierAuthority || nSubAuthorityCount > SID_MAX_SUB_AUTHORITIES) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto* sid = static_cast<SID*>(Sid);
  sid->Revision = SID_REVISION;
  sid->SubAuthorityCount = nSubAuthorityCount;
  sid->IdentifierAuthority = *pIdentifierAuthority;
  return TRUE;
}

// Plain pointer arithmetic without a range check: the index must be below the SID's subauthority
// count.
PDWORD WINAPI GetSidSubAuthority(PSID pSid, DWORD nSubAuthority) {
  return &static_cast<SID*>(pSid)->SubAuthority[0] + nSubAuthority;
}

BYTE* WINAPI GetSidSubAuthorityCount(PSID pSid) { return &static_cast<SID*>(pSid)->SubAuthorityCount; }

BOOL WINAPI AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY pIdentifierAuthority, BYTE nSubAuthorityCount,
                                     DWORD nSubAuthority0, DWORD nSubAuthority1, DWORD nSubAuthority2,
                                     DWORD nSubAuthority3, DWORD nSubAuthority4, DWORD nSubAuthority5,
                                     DWORD nSubAuthority6, DWORD nSubAuthority7, PSID* pSid) {
  if (!pSid || !pIdentifierAuthority || nSubAuthorityCount > 8) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const DWORD subs[8] = {nSubAuthority0, nSubAuthority1, nSubAuthority2, nSubAuthority3,
                         nSubAuthority4, nSubAuthority5, nSubAuthority6, nSubAuthority7};
  auto* sid = static_cast<BYTE*>(std::calloc(1, GetSidLengthRequired(nSubAuthorityCount)));
  if (!sid) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  // The result needs no check: both pointers are non-null here, and a count of at most 8 is within
  // SID_MAX_SUB_AUTHORITIES.
  InitializeSid(sid, pIdentifierAuthority, nSubAuthorityCount);
  std::memcpy(sid + 8, subs, 4 * size_t(nSubAuthorityCount));
  *pSid = sid;
  return TRUE;
}

// Pairs with the calloc in AllocateAndInitializeSid; SIDs from LocalAlloc go to LocalFree instead.
PVOID WINAPI FreeSid(PSID pSid) {
  std::free(pSid);
  return nullptr;
}
