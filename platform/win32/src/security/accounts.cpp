/*
 * Finds accounts in a short list that is built anew from the machine's identity on each lookup.
 * Both finders scan the list in order and return a copy of the first match, so the result does not
 * depend on the list staying alive.
 */
#include "security/accounts.h"

#include "core/machine.h"
#include "core/unicode.h"
#include "security/machine_identity.h"
#include "security/well_known_sids.h"

namespace winlayer {
namespace {

std::vector<Account> MachineAccounts() {
  std::wstring machine = MachineName();
  return {
      {L"Everyone", L"", EveryoneSid(), SidTypeWellKnownGroup},
      {L"CREATOR OWNER", L"", CreatorOwnerSid(), SidTypeWellKnownGroup},
      {L"CREATOR GROUP", L"", CreatorGroupSid(), SidTypeWellKnownGroup},
      {L"Authenticated Users", L"NT AUTHORITY", AuthenticatedUsersSid(), SidTypeWellKnownGroup},
      {L"SYSTEM", L"NT AUTHORITY", SystemSid(), SidTypeWellKnownGroup},
      {L"BUILTIN", L"BUILTIN", BuiltinDomainSid(), SidTypeDomain},
      {L"Administrators", L"BUILTIN", AdministratorsSid(), SidTypeAlias},
      {L"Users", L"BUILTIN", UsersSid(), SidTypeAlias},
      {L"Guests", L"BUILTIN", GuestsSid(), SidTypeAlias},
      {machine, machine, MachineDomainSid(), SidTypeDomain},
      {CurrentMachine().userName, machine, MachineUserSid(), SidTypeUser},
  };
}

}  // namespace

std::optional<Account> FindAccountByName(std::wstring_view name) {
  std::wstring_view domain;
  // "BUILTIN\Users" splits into domain and name at the first backslash. Without a backslash the
  // domain stays empty and matches every entry's domain, while "\Users" is refused.
  if (auto slash = name.find(L'\\'); slash != std::wstring_view::npos) {
    domain = name.substr(0, slash);
    name = name.substr(slash + 1);
    if (domain.empty()) return std::nullopt;
  }
  if (name.empty()) return std::nullopt;
  // Order matters: if the user name equals the machine name, the machine's domain entry is found,
  // as it stands first.
  for (auto& account : MachineAccounts()) {
    if (!EqualNoCase(account.name, name)) continue;
    if (!domain.empty() && !EqualNoCase(account.domain, domain)) continue;
    return account;
  }
  return std::nullopt;
}

std::optional<Account> FindAccountBySid(const void* sid) {
  if (!ValidSidLength(sid)) return std::nullopt;
  for (auto& account : MachineAccounts())
    if (SameSid(account.sid.data(), sid)) return account;
  return std::nullopt;
}

}  // namespace winlayer
