// Windows knows no execute permission: a program written through the layer (an installer's
// extraction, a copy) has no host execute bits, yet Windows would run it. Before the layer
// starts an image the host can run (an ELF file or a "#!" script), it gives the image the
// execute bits its read bits allow.
#pragma once

#include <filesystem>

#include "win32/types.h"

namespace winlayer {

// ERROR_SUCCESS when the image can be executed now; ERROR_BAD_EXE_FORMAT for a file that is
// no host image; ERROR_ACCESS_DENIED when the host refuses (a file system mounted noexec, or
// a file of another user that this user may not change).
DWORD MakeImageRunnable(const std::filesystem::path& image);

}  // namespace winlayer
