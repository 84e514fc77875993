// setuplog: prints the records of setup log files, unscrambled and decoded.
//   setuplog [--codepage N] [--raw] [--follow] FILE...
// Exit code 0 when every file is intact, 1 when one is damaged or unreadable, 2 on a
// usage error.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "follow.h"
#include "log_reader.h"
#include "record_text.h"
#include "win32/api.h"
#include "win32/ext/hostpath.h"

namespace {

constexpr const char* kUsage = "usage: setuplog [--codepage N] [--raw] [--follow] FILE...\n";

struct Arguments {
  setuplog::PrintOptions print;
  bool follow = false;
  std::vector<std::string> files;
};

// Fills args from the command line; false means a usage error, and args may then be partly filled.
bool ParseArguments(int argc, char** argv, Arguments& args) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--raw") {
      args.print.raw = true;
    } else if (arg == "--follow") {
      args.follow = true;
    } else if (arg == "--codepage") {
      if (++i >= argc) return false;
      char* end = nullptr;
      const unsigned long page = std::strtoul(argv[i], &end, 10);
      // Rejects trailing characters ("936x") and an empty value, which parses as 0. Zero is also
      // refused when typed, since in PrintOptions it stands for the machine's own code page.
      if (*end != '\0' || page == 0 || page > 65535) return false;
      args.print.codePage = unsigned(page);
    } else if (arg.rfind("--", 0) == 0) {
      // Must follow the known options, as it matches whatever else starts with "--". A file with
      // such a name can be given as "./--name".
      return false;
    } else {
      args.files.push_back(arg);
    }
  }
  // Following takes exactly one file, because FollowLog keeps polling that file until it is
  // interrupted or fails.
  return !args.files.empty() && !(args.follow && args.files.size() != 1);
}

// A host path, or a Windows path of the emulated machine ("C:\...").
std::filesystem::path ResolvePath(const std::string& name) {
  // Needs a slash after the colon, so "C:\a.log" is converted while "C:a.log" is taken as a host
  // path. A name that HostPath gives no result for is also used unchanged.
  if (name.size() > 2 && name[1] == ':' && (name[2] == '\\' || name[2] == '/')) {
    const int units = MultiByteToWideChar(CP_UTF8, 0, name.c_str(), int(name.size()), nullptr, 0);
    std::wstring wide(size_t(units > 0 ? units : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, name.c_str(), int(name.size()), wide.data(), units);
    if (auto host = winlayer::HostPath(wide)) return *host;
  }
  return name;
}

// Prints the whole records first and the damage after them, so a damaged file still shows what
// could be read. An empty file has no records and counts as intact.
int PrintFile(const std::filesystem::path& path, const setuplog::PrintOptions& options) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cout << "setuplog: cannot open " << path.string() << std::endl;
    return 1;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const setuplog::ParseResult parsed = setuplog::ParseLogRecords(bytes.data(), bytes.size());
  for (const setuplog::LogRecord& record : parsed.records) std::cout << setuplog::FormatRecord(record, options);
  if (!parsed.damage) return 0;
  std::cout << path.string() << ": " << parsed.damage->Describe(bytes.size()) << std::endl;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!ParseArguments(argc, argv, args)) {
    std::cerr << kUsage;
    return 2;
  }
  if (args.follow) return setuplog::FollowLog(ResolvePath(args.files.front()), args.print);
  int exitCode = 0;
  for (const std::string& name : args.files) {
    if (args.files.size() > 1) std::cout << "==> " << name << " <==" << std::endl;
    // A failure is remembered but does not end the loop, so later files are still printed.
    if (PrintFile(ResolvePath(name), args.print) != 0) exitCode = 1;
  }
  return exitCode;
}
