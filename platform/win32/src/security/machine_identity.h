// The emulated machine's name and its domain SID (S-1-5-21-x-y-z), which local accounts extend.
#pragma once

#include <string>

#include "security/sid_bytes.h"

namespace winlayer {

std::wstring MachineName();
// Made once per machine root at random, as Windows makes it at installation, and kept in
// the file "machine-sid" of the root.
Bytes MachineDomainSid();
// The machine's user (relative id 1001, the first account made on the machine).
Bytes MachineUserSid();

}  // namespace winlayer
