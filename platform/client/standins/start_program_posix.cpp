/*
 * Spawns the program with this process's environment. The path is used as given, without a PATH
 * search, and the child's id is dropped because nobody waits for it.
 */
#include <spawn.h>

#include "start_program.h"

extern char** environ;

bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  const std::string file = program.string();
  // The pointers borrow from file and arguments, which both outlive the spawn call; the list must
  // end in a null pointer.
  std::vector<char*> argv{const_cast<char*>(file.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  return posix_spawn(&pid, file.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}
