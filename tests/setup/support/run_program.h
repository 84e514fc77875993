// Running a built program as a child process (it inherits $WINLAYER_ROOT) and collecting
// its standard output and exit code.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

struct ProgramResult {
  int exitCode = -1;  // -1 when it did not end normally
  std::string output;
};

// Starts the program with its stdout on a pipe; the caller reads and waits.
class ChildProgram {
 public:
  ChildProgram(const std::string& program, const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fds[0];
  }
  ~ChildProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  pid_t Pid() const { return pid_; }
  // Reads what is there now, waiting up to `wait` for the first bytes.
  std::string ReadSome(std::chrono::milliseconds wait) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(out_, &set);
    timeval timeout{long(wait.count() / 1000), long((wait.count() % 1000) * 1000)};
    if (select(out_ + 1, &set, nullptr, nullptr, &timeout) <= 0) return {};
    char buffer[65536];
    const ssize_t n = read(out_, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, size_t(n)) : std::string();
  }
  // Reads until `text` has appeared in everything read so far, or the time is up.
  std::string ReadUntil(const std::string& text, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (collected_.find(text) == std::string::npos && std::chrono::steady_clock::now() < end)
      collected_ += ReadSome(std::chrono::milliseconds(200));
    return collected_;
  }
  // Reads the rest of the output and waits for the end.
  ProgramResult Finish() {
    ProgramResult result;
    char buffer[65536];
    ssize_t n;
    while ((n = read(out_, buffer, sizeof buffer)) > 0) collected_.append(buffer, size_t(n));
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    pid_ = -1;
    result.output = collected_;
    return result;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string collected_;
};

inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args) {
  ChildProgram child(program, args);
  return child.Finish();
}
