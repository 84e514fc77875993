// A small file of shared state under the machine root, held under an exclusive flock for
// one read-modify-write. A file removed by its last user while another process waited for
// its lock is noticed and opened afresh.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace winlayer {

class StateFile {
 public:
  // Opens (creating the file and its folder when missing) and locks. nullopt on I/O errors.
  static std::optional<StateFile> Lock(const std::filesystem::path& path);

  StateFile(StateFile&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) { other.fd_ = -1; }
  StateFile& operator=(StateFile&& other) noexcept;
  StateFile(const StateFile&) = delete;
  ~StateFile();

  std::string Read() const;
  bool Write(const std::string& text) const;
  bool Append(const std::string& text) const;
  // Unlinks the file while still holding the lock.
  void Remove() const;

 private:
  StateFile(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
  int fd_;
  std::filesystem::path path_;
};

}  // namespace winlayer
