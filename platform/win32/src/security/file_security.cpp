// GetFileSecurityW and SetFileSecurityW on files and folders of the emulated drives, and
// Get/SetKernelObjectSecurity on their handles.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "core/paths.h"
#include "files/file_object.h"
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
    // A missing last component and a missing folder are told apart: for C:\a\b.txt the error is
    // ERROR_FILE_NOT_FOUND when the folder a exists and ERROR_PATH_NOT_FOUND when it does not.
    SetLastError(fs::exists(host->parent_path(), ec) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  return host;
}

// The parts of `data` that `requested` names, with the control bits that belong to them.
winlayer::DescriptorData Select(const winlayer::DescriptorData& data, SECURITY_INFORMATION requested) {
  // SE_DACL_AUTO_INHERIT_REQ is left out because it is a request to a set call, not a state of the
  // object; ApplyDacl clears it.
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

// Where an object's descriptor lives: its host path (for the parent's entries), and its
// stored descriptor read and written by name or through a handle's open descriptor (fd >= 0).
struct SecuredObject {
  fs::path host;
  int fd = -1;

  // When the open descriptor yields nothing usable, the path is tried, and EffectiveDescriptor
  // derives the rights from the parent folders if that has none stored either.
  winlayer::DescriptorData Effective() const {
    if (fd >= 0) {
      if (auto stored = winlayer::StoredDescriptor(fd)) return *stored;
    }
    return winlayer::EffectiveDescriptor(host);
  }
  DWORD Store(const winlayer::DescriptorData& data) const {
    return fd >= 0 ? winlayer::StoreDescriptor(fd, data) : winlayer::StoreDescriptor(host, data);
  }
};

// Builds the complete answer first, so the size is reported on success as well as failure, and a
// caller can pass a null buffer or length 0 to learn it. An owner-only request with a 16-byte SID
// needs 20 + 16 = 36 bytes.
BOOL GetSecurity(const SecuredObject& object, SECURITY_INFORMATION requested, PSECURITY_DESCRIPTOR descriptor,
                 DWORD length, LPDWORD needed) {
  winlayer::Bytes bytes = winlayer::SelfRelative(Select(object.Effective(), requested));
  *needed = static_cast<DWORD>(bytes.size());
  if (!descriptor || length < bytes.size()) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(descriptor, bytes.data(), bytes.size());
  return TRUE;
}

// Starts from the effective descriptor, replaces the parts that `information` names and stores the
// whole. Parts that were so far only derived from the parent are thereby stored with the object,
// and later changes to the parent no longer reach them by themselves.
BOOL SetSecurity(const SecuredObject& target, SECURITY_INFORMATION information,
                 const winlayer::DescriptorData& given) {
  winlayer::DescriptorData object = target.Effective();
  // Owner and group are set before the DACL because ApplyDacl puts them in place of CREATOR OWNER
  // and CREATOR GROUP in inherited entries. A missing owner is an error, while a missing group
  // clears the object's group.
  if (information & OWNER_SECURITY_INFORMATION) {
    if (!given.owner) return Fail(ERROR_INVALID_OWNER);
    object.owner = given.owner;
  }
  if (information & GROUP_SECURITY_INFORMATION) object.group = given.group;
  if (information & DACL_SECURITY_INFORMATION) {
    auto parentHost = winlayer::ParentOnDrive(target.host);
    std::optional<winlayer::DescriptorData> parent;
    if (parentHost) parent = winlayer::EffectiveDescriptor(*parentHost);
    std::error_code ec;
    // A null parent stands for a drive root, which has nothing to inherit. With an error_code,
    // is_directory does not throw; on failure it returns false and the object counts as a file.
    winlayer::ApplyDacl(object, given, parent ? &*parent : nullptr, fs::is_directory(target.host, ec));
  }
  DWORD error = target.Store(object);
  if (error != ERROR_SUCCESS) return Fail(error);
  return TRUE;
}

// The object a handle has open. A handle of a link itself keeps no rights on the layer.
std::optional<SecuredObject> HandleObject(HANDLE handle) {
  auto file = winlayer::FileOfHandle(handle);
  if (!file) return std::nullopt;
  struct stat st {};
  if (fstat(file->fd(), &st) != 0 || S_ISLNK(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return std::nullopt;
  }
  std::error_code ec;
  // On Linux this link names the path that the descriptor has open. The path serves to find the
  // parent and to tell files from folders, while the attribute is read first, and written, through
  // the descriptor.
  fs::path host = fs::read_symlink("/proc/self/fd/" + std::to_string(file->fd()), ec);
  if (ec) {
    SetLastError(ERROR_INVALID_HANDLE);
    return std::nullopt;
  }
  return SecuredObject{host, file->fd()};
}

}  // namespace

BOOL WINAPI GetFileSecurityW(LPCWSTR lpFileName, SECURITY_INFORMATION RequestedInformation,
                             PSECURITY_DESCRIPTOR pSecurityDescriptor, DWORD nLength, LPDWORD lpnLengthNeeded) {
  if (!lpnLengthNeeded) return Fail(ERROR_INVALID_PARAMETER);
  // One SACL bit refuses the whole call, whatever else is asked for, and the needed length stays
  // unwritten.
  if (RequestedInformation & SACL_SECURITY_INFORMATION) return Fail(ERROR_PRIVILEGE_NOT_HELD);
  auto host = ExistingObject(lpFileName);
  if (!host) return FALSE;
  return GetSecurity(SecuredObject{*host}, RequestedInformation, pSecurityDescriptor, nLength, lpnLengthNeeded);
}

BOOL WINAPI SetFileSecurityW(LPCWSTR lpFileName, SECURITY_INFORMATION SecurityInformation,
                             PSECURITY_DESCRIPTOR pSecurityDescriptor) {
  if (SecurityInformation & SACL_SECURITY_INFORMATION) return Fail(ERROR_PRIVILEGE_NOT_HELD);
  // The call carries no length, so ReadDescriptor runs without a bound. It also returns nullopt
  // for null, and a malformed descriptor is reported before the name is looked at.
  auto given = winlayer::ReadDescriptor(pSecurityDescriptor);
  if (!given) return Fail(ERROR_INVALID_SECURITY_DESCR);
  auto host = ExistingObject(lpFileName);
  if (!host) return FALSE;
  return SetSecurity(SecuredObject{*host}, SecurityInformation, *given);
}

BOOL WINAPI GetKernelObjectSecurity(HANDLE Handle, SECURITY_INFORMATION RequestedInformation,
                                    PSECURITY_DESCRIPTOR pSecurityDescriptor, DWORD nLength,
                                    LPDWORD lpnLengthNeeded) {
  if (!lpnLengthNeeded) return Fail(ERROR_INVALID_PARAMETER);
  if (RequestedInformation & SACL_SECURITY_INFORMATION) return Fail(ERROR_PRIVILEGE_NOT_HELD);
  auto object = HandleObject(Handle);
  if (!object) return FALSE;
  return GetSecurity(*object, RequestedInformation, pSecurityDescriptor, nLength, lpnLengthNeeded);
}

BOOL WINAPI SetKernelObjectSecurity(HANDLE Handle, SECURITY_INFORMATION SecurityInformation,
                                    PSECURITY_DESCRIPTOR SecurityDescriptor) {
  if (SecurityInformation & SACL_SECURITY_INFORMATION) return Fail(ERROR_PRIVILEGE_NOT_HELD);
  auto given = winlayer::ReadDescriptor(SecurityDescriptor);
  if (!given) return Fail(ERROR_INVALID_SECURITY_DESCR);
  auto object = HandleObject(Handle);
  if (!object) return FALSE;
  return SetSecurity(*object, SecurityInformation, *given);
}
