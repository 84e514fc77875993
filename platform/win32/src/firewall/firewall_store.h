// A firewall profile's settings and authorized applications in the machine's registry,
// in the key StandardProfile (or DomainProfile) below
// HKLM\SYSTEM\CurrentControlSet\Services\SharedAccess\Parameters\FirewallPolicy,
// where Windows XP keeps them.
#pragma once

#include <optional>
#include <vector>

#include "firewall/app_entry.h"
#include "win32/registry.h"

namespace winlayer {

class FirewallStore {
 public:
  explicit FirewallStore(NET_FW_PROFILE_TYPE profile);

  NET_FW_PROFILE_TYPE Profile() const { return profile_; }

  std::vector<AppEntry> Applications() const;
  std::optional<AppEntry> Find(const std::wstring& image) const;
  // Adds or replaces (image paths compare without regard to case). A Windows error code.
  LSTATUS Put(const AppEntry& entry) const;
  LSTATUS Remove(const std::wstring& image) const;

  // A profile switch stored as a DWORD value ("EnableFirewall", "DoNotAllowExceptions" ...).
  bool Switch(const wchar_t* name, bool fallback) const;
  LSTATUS SetSwitch(const wchar_t* name, bool on) const;

  // Forgets every setting of every profile.
  static LSTATUS RestoreDefaults();

 private:
  std::wstring ProfileKey() const;
  std::wstring ListKey() const;

  NET_FW_PROFILE_TYPE profile_;
};

}  // namespace winlayer
