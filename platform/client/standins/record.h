// Appends one line with the program's arguments (separated by a tab) to a file beside the
// executable, so a person or a test can see how the installed client was started.
#pragma once

#include <fstream>
#include <string>

#include "self_path.h"

inline void RecordArguments(const char* fileName, int argc, char** argv) {
  std::ofstream out(SelfFolder() / fileName, std::ios::app);
  for (int i = 1; i < argc; ++i) out << (i > 1 ? "\t" : "") << argv[i];
  out << '\n';
}
