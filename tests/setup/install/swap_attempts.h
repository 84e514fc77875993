// Runs swap_attempts, another process of the test's machine, against a Windows path and
// returns its line: "write <error> delete <error> rename <error>".
#pragma once

#include <cstdio>
#include <string>

inline std::string SwapAttempts(const std::string& windowsPath) {
  std::string line;
  FILE* child = popen((std::string(SWAP_ATTEMPTS) + " '" + windowsPath + "'").c_str(), "r");
  if (child == nullptr) return line;
  char buffer[256];
  while (std::fgets(buffer, sizeof(buffer), child) != nullptr) line += buffer;
  pclose(child);
  while (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

// Every attempt refused because the path is held.
inline const char kAllRefused[] = "write 32 delete 32 rename 32";
