// Stand-in for the installed client's "Launch.exe": records its arguments in "Launch.args"
// beside itself, then starts "Corvexa.exe" of the version folder with the same arguments
// and returns without waiting for it.
#include <spawn.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "record.h"

extern char** environ;

int main(int argc, char** argv) {
  RecordArguments("Launch.args", argc, argv);

  const std::filesystem::path clientPath = SelfFolder() / CLIENT_VERSION_FOLDER / "Corvexa.exe";
  // Windows knows no execute permission: the setup program unpacks the client without it.
  std::error_code ignored;
  std::filesystem::permissions(clientPath,
                               std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
                                   std::filesystem::perms::others_exec,
                               std::filesystem::perm_options::add, ignored);
  const std::string client = clientPath.string();
  std::vector<char*> args{const_cast<char*>(client.c_str())};
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);

  pid_t pid = 0;
  if (posix_spawn(&pid, client.c_str(), nullptr, nullptr, args.data(), environ) != 0) {
    std::fprintf(stderr, "Launch.exe: cannot start %s\n", client.c_str());
    return 1;
  }
  return 0;
}
