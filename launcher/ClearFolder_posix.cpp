#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include <QFile>

#include "ClearFolder.h"

// Every entry is reached through the descriptor of the folder that was checked to hold it,
// and looked at again without following it just before it goes, so a folder swapped for a
// link after the listing is never entered.
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd(fd) {}
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd; }

 private:
  int fd;
};

std::vector<std::string> entryNames(int folder) {
  std::vector<std::string> names;
  const int listed = ::dup(folder);
  if (listed < 0) return names;
  DIR* dir = ::fdopendir(listed);
  if (!dir) {
    ::close(listed);
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

// Opens name below folder as a folder, refusing a link and anything but the folder seen.
int openFolderAt(int folder, const char* name, const struct stat& seen) {
  const int fd = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat opened = {};
  if (fd >= 0 && (::fstat(fd, &opened) != 0 || opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Empties the open folder; wasEmpty tells whether it held nothing when listed.
bool clearOpenFolder(int folder, bool& wasEmpty) {
  const std::vector<std::string> names = entryNames(folder);
  wasEmpty = names.empty();
  bool cleared = true;
  for (const std::string& name : names) {
    struct stat entry = {};
    if (::fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) cleared = false;
      continue;
    }
    if (!S_ISDIR(entry.st_mode)) {
      // A file, a link (never followed) or a special file: its name goes, nothing else.
      if (::unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT) cleared = false;
      continue;
    }
    const Descriptor child(openFolderAt(folder, name.c_str(), entry));
    bool childWasEmpty = false;
    if (child.get() < 0 || !clearOpenFolder(child.get(), childWasEmpty)) cleared = false;
    // A folder that was empty goes (rmdir: never anything that appeared in it since).
    if (child.get() >= 0 && childWasEmpty) ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
  }
  return cleared;
}

}  // namespace

bool clearFolder(const QString& path, bool removeIfEmpty) {
  const QByteArray name = QFile::encodeName(path);
  struct stat top = {};
  if (::lstat(name.constData(), &top) != 0) return errno == ENOENT;
  if (!S_ISDIR(top.st_mode)) return false;  // a link in the folder's place is not followed
  const Descriptor folder(::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (folder.get() < 0) return false;
  bool wasEmpty = false;
  const bool cleared = clearOpenFolder(folder.get(), wasEmpty);
  if (wasEmpty && removeIfEmpty) {
    ::rmdir(name.constData());
    return true;
  }
  return cleared;
}
