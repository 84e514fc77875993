// The shared state of one named mutex, as kept in its state file under the machine root:
//
//   name <the name, UTF-8, with \\ and \n escaped>
//   owner <pid> <start ticks> <thread id> <recursion count>     (absent when free)
//   abandoned                                                    (last owner died owning it)
//   holder <pid> <start ticks> <objects>                         (one per process with handles)
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "processes/host_process.h"
#include "win32/types.h"

namespace winlayer {

struct NamedMutexState {
  struct Owner {
    ProcessKey process;
    DWORD tid = 0;
    unsigned count = 0;
  };
  struct Holder {
    ProcessKey process;
    unsigned objects = 0;
  };

  std::string name;
  std::optional<Owner> owner;
  bool abandoned = false;
  std::vector<Holder> holders;

  static NamedMutexState Parse(const std::string& text);
  std::string Format() const;

  // Drops holders whose process has ended; true when something was dropped.
  bool DropDeadHolders();
  Holder* FindHolder(const ProcessKey& process);
};

}  // namespace winlayer
