/*
 * Builds the Windows view of a host file from lstat, statx and one extended attribute. ReadFacts
 * gathers it all, taking the attribute word from StoredAttributes, which filters what ReadStored
 * parses or falls back to a default for the kind. StoreAttributes writes the same hex text that
 * ReadStored reads, so the two must keep one format.
 */
#include "files/attributes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "system/filetime.h"
#include "win32/files.h"

namespace winlayer {
namespace {

constexpr const char* kAttributeName = "user.winlayer.attributes";

std::optional<DWORD> ReadStored(const std::filesystem::path& host) {
  char text[16] = {};
  // One byte stays unread so the text is zero-terminated for strtoul. A missing, empty or overlong
  // value (over 15 bytes) counts as nothing stored.
  ssize_t n = getxattr(host.c_str(), kAttributeName, text, sizeof(text) - 1);
  if (n <= 0) return std::nullopt;
  return static_cast<DWORD>(std::strtoul(text, nullptr, 16));
}

FILETIME BirthTime(const std::filesystem::path& host, const struct stat& st) {
  struct statx sx {};
  // statx can succeed without a birth time, so the mask is tested too; otherwise the modification
  // time stands in.
  if (statx(AT_FDCWD, host.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
    return FileTimeFromTimespec(timespec{sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec});
  return FileTimeFromTimespec(st.st_mtim);
}

}  // namespace

DWORD StoredAttributes(const std::filesystem::path& host, bool isFolder) {
  if (auto stored = ReadStored(host)) return *stored & kStorableAttributes;
  return isFolder ? 0 : FILE_ATTRIBUTE_ARCHIVE;
}

std::optional<FileFacts> ReadFacts(const std::filesystem::path& host) {
  struct stat st {};
  if (lstat(host.c_str(), &st) != 0) return std::nullopt;
  FileFacts facts;
  facts.created = BirthTime(host, st);
  facts.accessed = FileTimeFromTimespec(st.st_atim);
  facts.written = FileTimeFromTimespec(st.st_mtim);
  if (S_ISLNK(st.st_mode)) {
    struct stat target {};
    facts.isLink = true;
    // A dangling link fails stat and so counts as a file link.
    facts.isFolder = stat(host.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
    facts.attributes = FILE_ATTRIBUTE_REPARSE_POINT | (facts.isFolder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE);
    return facts;
  }
  facts.isFolder = S_ISDIR(st.st_mode);
  facts.size = facts.isFolder ? 0 : static_cast<uint64_t>(st.st_size);
  DWORD stored = StoredAttributes(host, facts.isFolder);
  if (facts.isFolder) stored |= FILE_ATTRIBUTE_DIRECTORY;
  // FILE_ATTRIBUTE_NORMAL stands alone: it is reported only when no other bit is set, as after a
  // stored 0.
  facts.attributes = stored ? stored : FILE_ATTRIBUTE_NORMAL;
  return facts;
}

bool StoreAttributes(const std::filesystem::path& host, DWORD attributes) {
  char text[16];
  std::snprintf(text, sizeof(text), "%08X", static_cast<unsigned>(attributes & kStorableAttributes));
  return setxattr(host.c_str(), kAttributeName, text, 8, 0) == 0;
}

bool IsReadOnly(const std::filesystem::path& host) {
  auto stored = ReadStored(host);
  return stored && (*stored & FILE_ATTRIBUTE_READONLY);
}

}  // namespace winlayer
