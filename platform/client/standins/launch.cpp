// Stand-in for the installed client's "Launch.exe": records its arguments in "Launch.args"
// beside itself, then starts "Corvexa.exe" of the version folder with the same arguments
// and returns without waiting for it.
#include <cstdio>

#include "record.h"
#include "start_program.h"

int main(int argc, char** argv) {
  RecordArguments("Launch.args", argc, argv);

  const std::filesystem::path client = SelfFolder() / CLIENT_VERSION_FOLDER / "Corvexa.exe";
  if (!StartProgram(client, std::vector<std::string>(argv + 1, argv + argc))) {
    std::fprintf(stderr, "Launch.exe: cannot start %s\n", client.string().c_str());
    return 1;
  }
  return 0;
}
