/*
 * Reads the two settings behind limited rights: this process's own environment mark, which must be
 * exactly "1", and the machine's registry policy.
 */
#include "processes/user_token.h"

#include <cstdlib>
#include <cstring>

#include "win32/errors.h"
#include "win32/registry.h"

namespace winlayer {

bool HasLimitedToken() {
  const char* value = std::getenv(kLimitedTokenVariable);
  return value != nullptr && std::strcmp(value, "1") == 0;
}

bool UserAccountControlOn() {
  DWORD value = 1;
  DWORD size = sizeof value;
  const LSTATUS status =
      RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System", L"EnableLUA",
                   RRF_RT_REG_DWORD, nullptr, &value, &size);
  // A failed read counts as on; only a stored 0 switches it off.
  return status != ERROR_SUCCESS || value != 0;
}

}  // namespace winlayer
