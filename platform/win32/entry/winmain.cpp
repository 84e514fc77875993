// The process entry of a Windows GUI program built with the layer: main() calls the
// program's wWinMain as Windows would, with the executable's instance handle, no previous
// instance, the command line without the program name (arguments quoted the Windows way,
// empty when there are none) and SW_SHOWDEFAULT.
#include <clocale>
#include <string>
#include <vector>

#include "core/unicode.h"
#include "system/command_line.h"
#include "win32/system.h"

namespace {
constexpr int kShowDefault = 10;  // SW_SHOWDEFAULT
}

int main(int argc, char** argv) {
  std::setlocale(LC_CTYPE, "C.UTF-8");  // wide case mapping beyond ASCII, as Windows has
  std::vector<std::wstring> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(winlayer::FromUtf8(argv[i]));
  std::wstring commandLine = winlayer::ArgumentsLine(arguments);
  return wWinMain(GetModuleHandleW(nullptr), nullptr, commandLine.data(), kShowDefault);
}
