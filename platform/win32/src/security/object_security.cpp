/*
 * Keeps an object's security descriptor in an extended attribute of its host file, as
 * self-relative bytes, and derives one when none is stored. Reading and storing work by path or by
 * open file descriptor. EffectiveDescriptor takes the stored descriptor if there is one; otherwise
 * it climbs to the parent and applies the inheritance rules, starting at the latest from the drive
 * root's fixed list.
 */
#include "security/object_security.h"

#include <sys/xattr.h>

#include <cerrno>

#include "core/paths.h"
#include "security/inheritance.h"
#include "security/well_known_sids.h"

namespace winlayer {
namespace fs = std::filesystem;
namespace {

constexpr const char* kAttribute = "user.winlayer.security";

DWORD ErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case ENOTSUP:
      return ERROR_NOT_SUPPORTED;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    default:
      return ERROR_WRITE_FAULT;
  }
}

// The descriptor bytes through `get` (getxattr or fgetxattr bound to the object).
template <typename Get>
std::optional<DescriptorData> ReadStored(Get get) {
  Bytes bytes(256);
  // ERANGE means the value is longer than the buffer, so its size is asked for and the read
  // repeated: a 300-byte value fails with 256 and takes a second pass with 300. It is a loop
  // because the attribute can grow between the two calls.
  for (;;) {
    ssize_t size = get(bytes.data(), bytes.size());
    if (size >= 0) {
      bytes.resize(static_cast<size_t>(size));
      return ReadDescriptor(bytes.data(), bytes.size());
    }
    if (errno != ERANGE) return std::nullopt;
    ssize_t needed = get(nullptr, 0);
    if (needed < 0) return std::nullopt;
    bytes.resize(static_cast<size_t>(needed));
  }
}

}  // namespace

std::optional<DescriptorData> StoredDescriptor(const fs::path& host) {
  return ReadStored([&](void* data, size_t size) { return getxattr(host.c_str(), kAttribute, data, size); });
}

std::optional<DescriptorData> StoredDescriptor(int fd) {
  return ReadStored([&](void* data, size_t size) { return fgetxattr(fd, kAttribute, data, size); });
}

DWORD StoreDescriptor(const fs::path& host, const DescriptorData& data) {
  Bytes bytes = SelfRelative(data);
  if (setxattr(host.c_str(), kAttribute, bytes.data(), bytes.size(), 0) != 0) return ErrorFromErrno(errno);
  return ERROR_SUCCESS;
}

DWORD StoreDescriptor(int fd, const DescriptorData& data) {
  Bytes bytes = SelfRelative(data);
  if (fsetxattr(fd, kAttribute, bytes.data(), bytes.size(), 0) != 0) return ErrorFromErrno(errno);
  return ERROR_SUCCESS;
}


std::optional<fs::path> ParentOnDrive(const fs::path& host) {
  auto windows = WindowsPath(host);
  if (!windows) return std::nullopt;
  auto parsed = ParseWindowsPath(*windows);
  if (!parsed || parsed->components.empty()) return std::nullopt;
  fs::path normal = host.lexically_normal();
  // A trailing slash leaves an empty file name: /x/dir/ becomes /x/dir here, and the return then
  // gives /x. Without this step the folder would be its own parent.
  if (!normal.has_filename()) normal = normal.parent_path();
  return normal.parent_path();
}

DescriptorData EffectiveDescriptor(const fs::path& host) {
  if (auto stored = StoredDescriptor(host)) return *stored;
  auto parent = ParentOnDrive(host);
  if (!parent) return DriveRootDescriptor();
  std::error_code ec;
  // The recursion climbs one folder per call and ends at a stored descriptor or where
  // ParentOnDrive finds no parent. The result is not stored, so it follows later changes to the
  // parent.
  return NewObjectDescriptor(EffectiveDescriptor(*parent), fs::is_directory(host, ec));
}

DescriptorData DriveRootDescriptor() {
  constexpr BYTE kEverything = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
  constexpr ACCESS_MASK kReadAndExecute = FILE_GENERIC_READ | FILE_GENERIC_EXECUTE;
  DescriptorData data;
  data.owner = SystemSid();
  data.control = SE_DACL_PRESENT;
  data.dacl = WriteAcl({Ace::Make(ACCESS_ALLOWED_ACE_TYPE, kEverything, FILE_ALL_ACCESS, AdministratorsSid()),
                        Ace::Make(ACCESS_ALLOWED_ACE_TYPE, kEverything, FILE_ALL_ACCESS, SystemSid()),
                        Ace::Make(ACCESS_ALLOWED_ACE_TYPE, kEverything, kReadAndExecute, UsersSid())});
  return data;
}

}  // namespace winlayer
