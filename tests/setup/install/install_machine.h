// A temporary machine for install tests: its own machine root (English UI, administrator,
// fixed drive C:), the setup log opened at C:\install-test.log, and helpers to read the
// log and to look at files of the machine.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "install/product.h"
#include "log_reader.h"
#include "support/log.h"
#include "support/log_base.h"
#include "temp_machine.h"
#include "win32/api.h"
#include "win32/ext/hostpath.h"

inline const char* kEnglishMachine =
    "[System]\nUILanguage=1033\nIsAdmin=1\nArchitecture=x64\n[Drives]\nC=drive_c,fixed\nZ=/,remote\n";

class InstallMachine {
 public:
  explicit InstallMachine(const std::string& machineIni = kEnglishMachine) : m_machine(machineIni) {
    OpenLog(true, L"C:\\install-test.log", 10);
  }
  // The log thread ends with its machine: the next test's machine is loaded while no thread
  // of the layer reads the machine's settings.
  ~InstallMachine() { GetLogBase().Stop(); }
  InstallMachine(const InstallMachine&) = delete;
  InstallMachine& operator=(const InstallMachine&) = delete;

  const std::filesystem::path& root() const { return m_machine.root(); }

  // Host path of a Windows path of this machine ("" when the drive is unknown).
  std::filesystem::path Host(const std::wstring& windowsPath) const {
    return winlayer::HostPath(windowsPath).value_or(std::filesystem::path());
  }

  // The log's text lines so far, without CR LF.
  std::vector<std::string> LogLines() const {
    std::ifstream in(Host(L"C:\\install-test.log"), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    for (const auto& record : setuplog::ParseLogRecords(bytes.data(), bytes.size()).records) {
      std::string text(record.payload.begin(), record.payload.end());
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      lines.push_back(text);
    }
    return lines;
  }

  // Waits (up to 60 s) until a log line contains `text`; the log is written by its own thread.
  bool WaitForLogLine(const std::string& text) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      for (const std::string& line : LogLines()) {
        if (line.find(text) != std::string::npos) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  TempMachine m_machine;
};

// The message part of log lines containing `marker`, in file order.
inline std::vector<std::string> LinesWith(const std::vector<std::string>& lines, const std::string& marker) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    const size_t at = line.find(marker);
    if (at != std::string::npos) found.push_back(line.substr(at));
  }
  return found;
}
