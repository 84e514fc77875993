// A file opened for appending: each Append is one write at the end of the file, so several
// processes can add whole lines to one file without mixing them.
#pragma once

#include <filesystem>
#include <string_view>

class AppendFile {
 public:
  AppendFile() = default;
  explicit AppendFile(const std::filesystem::path& file);
  ~AppendFile();
  AppendFile(AppendFile&& other) noexcept;
  AppendFile& operator=(AppendFile&& other) noexcept;
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  bool IsOpen() const;
  bool Append(std::string_view bytes);

 private:
  // A file descriptor, or a Windows handle, by host; -1 when closed.
  long long handle_ = -1;
};
