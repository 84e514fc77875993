#include "follow.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <thread>
#include <vector>

namespace setuplog {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) { g_interrupted = 1; }

constexpr auto kPollInterval = std::chrono::milliseconds(200);

// The bytes from `from` to the current end of the file; false when it cannot be read.
bool ReadFrom(const std::filesystem::path& file, uint64_t from, std::vector<uint8_t>& bytes, uint64_t& size) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  size = uint64_t(in.tellg());
  bytes.clear();
  if (size <= from) return true;
  bytes.resize(size_t(size - from));
  in.seekg(std::streamoff(from));
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(in);
}

}  // namespace

int FollowLog(const std::filesystem::path& file, const PrintOptions& options) {
  std::signal(SIGINT, OnInterrupt);
  uint64_t end = 0;
  std::vector<uint8_t> bytes;
  while (!g_interrupted) {
    uint64_t size = 0;
    if (!ReadFrom(file, end, bytes, size)) {
      std::cout << "setuplog: cannot read " << file.string() << std::endl;
      return 1;
    }
    if (size < end) {
      // Cut down by a new setup run opening it: read it again from the start.
      std::cout << "--- the file was cut down; reading it again from the start" << std::endl;
      end = 0;
      continue;
    }
    const ParseResult parsed = ParseLogRecords(bytes.data(), bytes.size(), end);
    for (const LogRecord& record : parsed.records) std::cout << FormatRecord(record, options);
    std::cout.flush();
    end = parsed.end;
    // A record that is still being written looks truncated; only a bad signature is damage.
    if (parsed.damage && parsed.damage->kind == DamageKind::BadSignature) {
      std::cout << file.string() << ": " << parsed.damage->Describe(size) << std::endl;
      return 1;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return 0;
}

}  // namespace setuplog
