// LookupAccountNameW and LookupAccountSidW over the machine's accounts, with Windows'
// two-call sizing: too small a buffer fails with ERROR_INSUFFICIENT_BUFFER and reports
// the sizes needed (SID in bytes; names in characters with the terminator).
#include <cstring>
#include <string>

#include "core/unicode.h"
#include "security/accounts.h"
#include "security/machine_identity.h"

namespace {

// A null or empty name means the local machine. A leading pair of backslashes is dropped, so \\PC
// and PC compare alike, without regard to case.
bool IsThisMachine(LPCWSTR systemName) {
  if (!systemName || !*systemName) return true;
  std::wstring_view name(systemName);
  if (name.substr(0, 2) == L"\\\\") name.remove_prefix(2);
  return winlayer::EqualNoCase(name, winlayer::MachineName());
}

// Copies `text` with its terminator when `*capacity` (characters) holds it.
bool FitText(const std::wstring& text, LPWSTR buffer, LPDWORD capacity) {
  // The capacity counts the terminator: a text of 7 characters needs 8. It is only read here; the
  // callers write the sizes afterwards.
  if (!buffer || *capacity < text.size() + 1) return false;
  std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  return true;
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace

BOOL WINAPI LookupAccountNameW(LPCWSTR lpSystemName, LPCWSTR lpAccountName, PSID Sid, LPDWORD cbSid,
                               LPWSTR ReferencedDomainName, LPDWORD cchReferencedDomainName, PSID_NAME_USE peUse) {
  if (!lpAccountName || !cbSid || !cchReferencedDomainName) return Fail(ERROR_INVALID_PARAMETER);
  if (!IsThisMachine(lpSystemName)) return Fail(RPC_S_SERVER_UNAVAILABLE);
  auto account = winlayer::FindAccountByName(lpAccountName);
  if (!account) return Fail(ERROR_NONE_MAPPED);
  DWORD sidSize = static_cast<DWORD>(account->sid.size());
  DWORD domainSize = static_cast<DWORD>(account->domain.size() + 1);
  // Both buffers are checked before any copying, so a failed call leaves them untouched and
  // reports both sizes even if only one was too small.
  if (!Sid || *cbSid < sidSize || !ReferencedDomainName || *cchReferencedDomainName < domainSize) {
    *cbSid = sidSize;
    *cchReferencedDomainName = domainSize;
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(Sid, account->sid.data(), sidSize);
  // The result can be ignored because the check above has shown that the text fits. The size
  // reported next leaves the terminator out: a domain of 7 characters gives 8 on failure and 7 on
  // success.
  FitText(account->domain, ReferencedDomainName, cchReferencedDomainName);
  *cbSid = sidSize;
  *cchReferencedDomainName = domainSize - 1;
  if (peUse) *peUse = account->use;
  return TRUE;
}

BOOL WINAPI LookupAccountSidW(LPCWSTR lpSystemName, PSID Sid, LPWSTR Name, LPDWORD cchName,
                              LPWSTR ReferencedDomainName, LPDWORD cchReferencedDomainName, PSID_NAME_USE peUse) {
  if (!cchName || !cchReferencedDomainName) return Fail(ERROR_INVALID_PARAMETER);
  // Checked before the lookup because FindAccountBySid gets only a pointer, with no length.
  if (!winlayer::ValidSidLength(Sid)) return Fail(ERROR_INVALID_SID);
  if (!IsThisMachine(lpSystemName)) return Fail(RPC_S_SERVER_UNAVAILABLE);
  auto account = winlayer::FindAccountBySid(Sid);
  if (!account) return Fail(ERROR_NONE_MAPPED);
  // The name may already be copied when the domain does not fit; the call still fails. Both sizes
  // come from the account, so they are right even when || stops at the name.
  if (!FitText(account->name, Name, cchName) || !FitText(account->domain, ReferencedDomainName, cchReferencedDomainName)) {
    *cchName = static_cast<DWORD>(account->name.size() + 1);
    *cchReferencedDomainName = static_cast<DWORD>(account->domain.size() + 1);
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  *cchName = static_cast<DWORD>(account->name.size());
  *cchReferencedDomainName = static_cast<DWORD>(account->domain.size());
  if (peUse) *peUse = account->use;
  return TRUE;
}
