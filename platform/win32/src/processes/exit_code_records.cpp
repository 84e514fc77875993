/*
 * Keeps one small text file per process, named by pid and start time so that a reused pid does not
 * pick up an earlier process's code. Each write also clears out old files, so the folder needs no
 * other cleaning. File errors are not reported: a reader that finds no number gets nullopt.
 */
#include "processes/exit_code_records.h"

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "core/machine.h"

namespace winlayer {
namespace fs = std::filesystem;
namespace {

// Records older than this are of processes nobody waits for any more.
constexpr auto kKeepRecords = std::chrono::hours(24);

fs::path Folder() { return CurrentMachine().root / "exit-codes"; }

fs::path RecordPath(const ProcessKey& process) {
  return Folder() / (std::to_string(process.pid) + "-" + std::to_string(process.start));
}

void DropOldRecords() {
  std::error_code ec;
  auto now = fs::file_time_type::clock::now();
  // With ec given, a folder that cannot be opened yields an end iterator, and the loop does not
  // run.
  for (const auto& entry : fs::directory_iterator(Folder(), ec)) {
    auto written = entry.last_write_time(ec);
    if (!ec && now - written > kKeepRecords) fs::remove(entry.path(), ec);
  }
}

}  // namespace

void RecordExitCode(const ProcessKey& process, DWORD code) {
  std::error_code ec;
  fs::create_directories(Folder(), ec);
  DropOldRecords();
  fs::path path = RecordPath(process);
  fs::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << code << '\n';
  }
  // Renaming puts the finished file in place in one step, so a reader in another process does not
  // meet one still being written.
  fs::rename(temporary, path, ec);
}

std::optional<DWORD> RecordedExitCode(const ProcessKey& process) {
  std::ifstream in(RecordPath(process));
  unsigned long code = 0;
  if (!(in >> code)) return std::nullopt;
  return static_cast<DWORD>(code);
}

void ForgetExitCode(const ProcessKey& process) {
  std::error_code ec;
  fs::remove(RecordPath(process), ec);
}

}  // namespace winlayer
