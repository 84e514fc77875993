// InFile_OpenW for hosts other than Windows: the SDK opens files by host path there, so the
// Windows path of the emulated machine is mapped to its host file first.
#include "win32/api.h"
#include "lzma/sdk.h"

#include <cerrno>

#include "win32/ext/hostpath.h"

WRes InFile_OpenW(CSzFile* p, const wchar_t* name) {
  if (name == nullptr) return EINVAL;
  const auto host = winlayer::HostPath(name);
  if (!host) return ENOENT;
  return InFile_Open(p, host->c_str());
}
