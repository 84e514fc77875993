/*
 * Makes a file executable when its first bytes show an ELF image or a #! script, and otherwise
 * says why it cannot run. A file we may already execute is accepted without a look at its content.
 */
#include "processes/runnable_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstring>

#include "win32/errors.h"

namespace winlayer {

DWORD MakeImageRunnable(const std::filesystem::path& image) {
  if (access(image.c_str(), X_OK) == 0) return ERROR_SUCCESS;
  int fd = open(image.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ERROR_ACCESS_DENIED;
  char head[4] = {};
  ssize_t got = read(fd, head, sizeof head);
  close(fd);
  const bool elf = got == 4 && std::memcmp(head, "\x7f" "ELF", 4) == 0;
  const bool script = got >= 2 && head[0] == '#' && head[1] == '!';
  if (!elf && !script) return ERROR_BAD_EXE_FORMAT;
  // A noexec mount refuses the image whatever its bits: it is left as it is.
  struct statvfs volume {};
  if (statvfs(image.c_str(), &volume) == 0 && (volume.f_flag & ST_NOEXEC)) return ERROR_ACCESS_DENIED;
  struct stat status {};
  if (stat(image.c_str(), &status) != 0) return ERROR_ACCESS_DENIED;
  const mode_t mode = status.st_mode & 07777;
  // Each read bit, shifted by 2, gives the execute bit of the same class: 0640 becomes 0750, so
  // nobody who cannot read the file gains execution.
  const mode_t runnable = mode | ((mode & (S_IRUSR | S_IRGRP | S_IROTH)) >> 2);
  // Equal modes mean there is no bit to add, so chmod could not help.
  if (runnable == mode || chmod(image.c_str(), runnable) != 0) return ERROR_ACCESS_DENIED;
  return access(image.c_str(), X_OK) == 0 ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

}  // namespace winlayer
