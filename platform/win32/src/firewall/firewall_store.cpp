/*
 * Reads and writes one profile's switches and application list straight in the registry, opening
 * the key anew for each call. The object holds only the profile type, from which the key paths are
 * built. List values pass through ParseEntry on the way in and FormatEntry on the way out. Reads
 * treat missing data as an empty list, no entry or the fallback, while writes return the
 * registry's error code.
 */
#include "firewall/firewall_store.h"

#include <vector>

namespace winlayer {
namespace {

// The parent of both profile keys, so deleting it resets both.
constexpr const wchar_t* kPolicyKey = L"SYSTEM\\CurrentControlSet\\Services\\SharedAccess\\Parameters\\FirewallPolicy";

// A key handle closed when it goes out of scope.
class Key {
 public:
  Key() = default;
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  // For one open per Key: a second would overwrite the first handle without closing it.
  HKEY* out() { return &key_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

std::optional<std::wstring> StringValue(HKEY key, const std::wstring& name) {
  DWORD type = 0, size = 0;
  // The first query asks only for the type and the size in bytes.
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
    return std::nullopt;
  // The extra zeroed character ends the text even if it was stored without a terminator: 10 bytes
  // give 5 + 1 characters.
  std::vector<WCHAR> text(size / sizeof(WCHAR) + 1);
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(text.data());
}

}  // namespace

FirewallStore::FirewallStore(NET_FW_PROFILE_TYPE profile) : profile_(profile) {}

std::wstring FirewallStore::ProfileKey() const {
  return std::wstring(kPolicyKey) + (profile_ == NET_FW_PROFILE_DOMAIN ? L"\\DomainProfile" : L"\\StandardProfile");
}

std::wstring FirewallStore::ListKey() const { return ProfileKey() + L"\\AuthorizedApplications\\List"; }

std::vector<AppEntry> FirewallStore::Applications() const {
  std::vector<AppEntry> entries;
  Key key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, ListKey().c_str(), 0, KEY_READ, key.out()) != ERROR_SUCCESS) return entries;
  for (DWORD index = 0;; ++index) {
    WCHAR name[1024];
    // Set again on each round because the call replaces it with the length of the name it found.
    DWORD length = 1024;
    LSTATUS status = RegEnumValueW(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS) continue;
    std::wstring image(name, length);
    // Values that are not strings or do not parse are skipped, and the rest are still listed.
    if (auto data = StringValue(key.get(), image))
      if (auto entry = ParseEntry(image, *data)) entries.push_back(*entry);
  }
  return entries;
}

std::optional<AppEntry> FirewallStore::Find(const std::wstring& image) const {
  Key key;
  if (image.empty() || RegOpenKeyExW(HKEY_LOCAL_MACHINE, ListKey().c_str(), 0, KEY_READ, key.out()) != ERROR_SUCCESS)
    return std::nullopt;
  auto data = StringValue(key.get(), image);
  // The entry's image takes the spelling in the stored data, which may differ in case from the one
  // asked for.
  return data ? ParseEntry(image, *data) : std::nullopt;
}

// Creates the list key if needed, so the first entry can be added to an empty registry.
LSTATUS FirewallStore::Put(const AppEntry& entry) const {
  Key key;
  LSTATUS status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, ListKey().c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                   KEY_WRITE, nullptr, key.out(), nullptr);
  if (status != ERROR_SUCCESS) return status;
  std::wstring data = FormatEntry(entry);
  // Value names compare without regard to case, so an entry for the same path is replaced.
  return RegSetValueExW(key.get(), entry.image.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                        static_cast<DWORD>((data.size() + 1) * sizeof(WCHAR)));
}

LSTATUS FirewallStore::Remove(const std::wstring& image) const {
  Key key;
  LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, ListKey().c_str(), 0, KEY_WRITE, key.out());
  if (status != ERROR_SUCCESS) return status;
  return RegDeleteValueW(key.get(), image.c_str());
}

bool FirewallStore::Switch(const wchar_t* name, bool fallback) const {
  DWORD value = 0, size = sizeof value, type = 0;
  // A value of another type counts as missing.
  if (SHGetValueW(HKEY_LOCAL_MACHINE, ProfileKey().c_str(), name, &type, &value, &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    return fallback;
  return value != 0;
}

LSTATUS FirewallStore::SetSwitch(const wchar_t* name, bool on) const {
  DWORD value = on ? 1 : 0;
  return SHSetValueW(HKEY_LOCAL_MACHINE, ProfileKey().c_str(), name, REG_DWORD, &value, sizeof value);
}

LSTATUS FirewallStore::RestoreDefaults() {
  LSTATUS status = SHDeleteKeyW(HKEY_LOCAL_MACHINE, kPolicyKey);
  // A key that is already gone means the defaults are in force, so that is a success.
  return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

}  // namespace winlayer
