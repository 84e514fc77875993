// One hive file under <root>/registry (HKLM.reg, HKCU.reg), shared by every process of the
// machine. Reads take a shared flock of "<file>.lock", changes an exclusive one; each
// access first re-reads the file when another process replaced it, and a change is written
// to a temporary file that then replaces the hive in one rename, so a reader never sees half
// a file and concurrent writers lose nothing.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <mutex>

#include "registry/reg_tree.h"
#include "win32/registry.h"

namespace winlayer {

enum class Hive { LocalMachine, CurrentUser };

class HiveStore {
 public:
  HiveStore(std::filesystem::path file, std::wstring rootName);

  // Runs `read` on the current content.
  LSTATUS Read(const std::function<LSTATUS(RegKey& root)>& read);
  // Runs `change` on the current content and writes the hive back when it reports a change.
  LSTATUS Modify(const std::function<LSTATUS(RegKey& root, bool& changed)>& change);
  // When the hive file was last written (FILETIME), for the key write times.
  FILETIME LastWrite();

 private:
  struct Identity {
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    bool operator==(const Identity& other) const;
  };
  Identity Current() const;
  void Refresh();
  bool Write();

  std::filesystem::path file_;
  std::wstring rootName_;
  std::mutex mutex_;
  RegKey root_;
  Identity loaded_;
};

// The store of a hive of the current machine.
HiveStore& StoreFor(Hive hive);

}  // namespace winlayer
