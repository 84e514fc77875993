// GetFileSecurityW and SetFileSecurityW on files and folders of the emulated drives.
#include <cstring>
#include <filesystem>

#include "core/paths.h"
#include "security/inheritance.h"
#include "security/object_security.h"

namespace fs = std::filesystem;

namespace {

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The host path of an existing object; sets the Windows error otherwise.
std::optional<fs::path> ExistingObject(LPCWSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  auto host = winlayer::HostPath(name);
  if (!host) return std::nullopt;
  std::error_code ec;
  if (!fs::exists(*host, ec)) {
    SetLastError(fs::exists(host->parent_path(), ec) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  return host;
}

// The parts of `data` that `requested` names, with the control bits that belong to them.
winlayer::DescriptorData Select(const winlayer::DescriptorData& data, SECURITY_INFORMATION requested) {
  constexpr SECURITY_DESCRIPTOR_CONTROL kDaclBits =
      SE_DACL_PRESENT | SE_DACL_DEFAULTED | SE_DACL_AUTO_INHERITED | SE_DACL_PROTECTED;
  winlayer::DescriptorData selected;
  if (requested & OWNER_SECURITY_INFORMATION) {
    selected.owner = data.owner;
    selected.control |= data.control & SE_OWNER_DEFAULTED;
  }
  if (requested & GROUP_SECURITY_INFORMATION) {
    selected.group = data.group;
    selected.control |= data.control & SE_GROUP_DEFAULTED;
  }
  if (requested & DACL_SECURITY_INFORMATION) {
    selected.dacl = data.dacl;
    selected.control |= data.control & kDaclBits;
  }
  return selected;
}

}  // namespace

BOOL WINAPI GetFileSecurityW(LPCWSTR lpFileName, SECURITY_INFORMATION RequestedInformation,
                             PSECURITY_DESCRIPTOR pSecurityDescriptor, DWORD nLength, LPDWORD lpnLengthNeeded) {
  if (!lpnLengthNeeded) return Fail(ERROR_INVALID_PARAMETER);
  if (RequestedInformation & SACL_SECURITY_INFORMATION) return Fail(ERROR_PRIVILEGE_NOT_HELD);
  auto host = ExistingObject(lpFileName);
  if (!host) return FALSE;
  winlayer::Bytes bytes = winlayer::SelfRelative(Select(winlayer::EffectiveDescriptor(*host), RequestedInformation));
  *lpnLengthNeeded = static_cast<DWORD>(bytes.size());
  if (!pSecurityDescriptor || nLength < bytes.size()) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(pSecurityDescriptor, bytes.data(), bytes.size());
  return TRUE;
}

BOOL WINAPI SetFileSecurityW(LPCWSTR lpFileName, SECURITY_INFORMATION SecurityInformation,
                             PSECURITY_DESCRIPTOR pSecurityDescriptor) {
  if (SecurityInformation & SACL_SECURITY_INFORMATION) return Fail(ERROR_PRIVILEGE_NOT_HELD);
  auto given = winlayer::ReadDescriptor(pSecurityDescriptor);
  if (!given) return Fail(ERROR_INVALID_SECURITY_DESCR);
  auto host = ExistingObject(lpFileName);
  if (!host) return FALSE;
  winlayer::DescriptorData object = winlayer::EffectiveDescriptor(*host);
  if (SecurityInformation & OWNER_SECURITY_INFORMATION) {
    if (!given->owner) return Fail(ERROR_INVALID_OWNER);
    object.owner = given->owner;
  }
  if (SecurityInformation & GROUP_SECURITY_INFORMATION) object.group = given->group;
  if (SecurityInformation & DACL_SECURITY_INFORMATION) {
    auto parentHost = winlayer::ParentOnDrive(*host);
    std::optional<winlayer::DescriptorData> parent;
    if (parentHost) parent = winlayer::EffectiveDescriptor(*parentHost);
    std::error_code ec;
    winlayer::ApplyDacl(object, *given, parent ? &*parent : nullptr, fs::is_directory(*host, ec));
  }
  DWORD error = winlayer::StoreDescriptor(*host, object);
  if (error != ERROR_SUCCESS) return Fail(error);
  return TRUE;
}
