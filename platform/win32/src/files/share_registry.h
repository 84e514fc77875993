// Open files of every process of the machine, so that share modes and delete protection
// hold between processes as they do on Windows.
//
// Each open handle with data access leaves an empty record file in <root>/run/open-files,
// named "<dev>-<inode>.<pid>.<start time>.<sequence>.<access>.<share>". Checking and adding
// happen under an exclusive flock of <root>/run/open-files.lock. Records of processes that
// no longer run (pid gone, or reused with another start time) are ignored and removed.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "win32/types.h"

namespace winlayer {

// What an open does with the data: read, write, delete (the access bits that conflict).
enum ShareAccess : unsigned { kShareRead = 1, kShareWrite = 2, kShareDelete = 4 };
unsigned ConflictingAccess(DWORD desiredAccess);

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
};

// Holds the machine's open-file lock while it lives.
class ShareLock {
 public:
  ShareLock();
  ~ShareLock();
  ShareLock(const ShareLock&) = delete;
  ShareLock& operator=(const ShareLock&) = delete;

 private:
  int fd_ = -1;
};

// Removes its record when destroyed (the handle was closed).
class OpenRecord {
 public:
  explicit OpenRecord(std::string path) : path_(std::move(path)) {}
  ~OpenRecord();
  OpenRecord(const OpenRecord&) = delete;
  OpenRecord& operator=(const OpenRecord&) = delete;

 private:
  std::string path_;
};

// Under a ShareLock: whether an open with `access` and `share` is compatible with every
// live open of the file (ERROR_SUCCESS or ERROR_SHARING_VIOLATION).
DWORD CheckShareModes(const FileIdentity& file, unsigned access, DWORD share);
// Under a ShareLock: records an open; null when it has no data access to record.
std::unique_ptr<OpenRecord> RecordOpen(const FileIdentity& file, unsigned access, DWORD share);
// Under a ShareLock: true when some live open does not share delete.
bool DeleteBlocked(const FileIdentity& file);

}  // namespace winlayer
