// Races the setup for the places it creates, as an ordinary user of the machine would: a
// folder created in a watched folder is renamed aside (through the layer, so a folder the
// setup holds cannot be moved, as on Windows) and a link to the sentinel folder takes its
// name; a new config.ini is renamed aside and a hard link to the sentinel's keep.txt takes
// its name. Each name is raced once; folders created again after that are watched too.
//   racer SENTINEL FOLDER...   Windows paths; prints "watching", ends when stdin closes.
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "win32/api.h"
#include "win32/ext/hostpath.h"

namespace fs = std::filesystem;

namespace {

std::wstring Wide(const char* text) {
  const int units = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring wide(units > 0 ? units - 1 : 0, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), units);
  return wide;
}

class Racer {
 public:
  explicit Racer(fs::path sentinel) : m_sentinel(std::move(sentinel)), m_fd(inotify_init1(IN_CLOEXEC)) {}
  ~Racer() { close(m_fd); }
  int Fd() const { return m_fd; }

  void Watch(const fs::path& folder) {
    const int watch = inotify_add_watch(m_fd, folder.c_str(), IN_CREATE);
    if (watch >= 0) m_watched[watch] = folder;
  }

  void Handle() {
    alignas(inotify_event) char buffer[4096];
    const ssize_t size = read(m_fd, buffer, sizeof(buffer));
    for (ssize_t at = 0; at < size;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      const auto folder = m_watched.find(event->wd);
      if (folder == m_watched.end() || event->len == 0) continue;
      const fs::path path = folder->second / event->name;
      const bool isFolder = (event->mask & IN_ISDIR) != 0;
      if (!isFolder && path.filename() != "config.ini") continue;
      if (!m_raced.insert(path).second) {
        if (isFolder) Watch(path);
        continue;
      }
      Swap(path, isFolder);
    }
  }

 private:
  void Swap(const fs::path& path, bool isFolder) {
    const auto windows = winlayer::WindowsPath(path);
    if (!windows || !MoveFileW(windows->c_str(), (*windows + L".raced").c_str())) return;
    std::error_code ec;
    if (isFolder)
      fs::create_directory_symlink(m_sentinel, path, ec);
    else
      fs::create_hard_link(m_sentinel / "keep.txt", path, ec);
  }

  fs::path m_sentinel;
  int m_fd;
  std::map<int, fs::path> m_watched;
  std::set<fs::path> m_raced;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: racer SENTINEL FOLDER...\n");
    return 2;
  }
  const auto sentinel = winlayer::HostPath(Wide(argv[1]));
  if (!sentinel) return 1;
  Racer racer(*sentinel);
  for (int i = 2; i < argc; ++i) {
    if (const auto folder = winlayer::HostPath(Wide(argv[i]))) racer.Watch(*folder);
  }
  std::puts("watching");
  std::fflush(stdout);
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {racer.Fd(), POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents & POLLIN) racer.Handle();
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      char byte;
      if (read(STDIN_FILENO, &byte, 1) <= 0) return 0;
    }
  }
}
