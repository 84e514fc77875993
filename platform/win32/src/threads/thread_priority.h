// Windows thread priorities applied to host threads as nice values, as far as the host
// allows: lowering always works, raising above the current value needs privileges and is
// then silently left out (the priority is still stored and reported).
#pragma once

#include <sys/types.h>

namespace winlayer {

void ApplyHostPriority(pid_t hostTid, int priority);

}  // namespace winlayer
