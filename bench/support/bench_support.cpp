// Measures the log service:
//   - WriteLog with 1 and 4 producing threads: lines per second through to the file, and
//     the caller's time per call (median, 99th percentile);
//   - opening a 10 MiB and a 100 MiB log over its limit (the size reset).
// Usage: bench_support [LINES_PER_THREAD]   (default 20000)
// Runs in a scratch machine root below /tmp unless WINLAYER_ROOT is set.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "log_reader.h"
#include "support/log.h"
#include "support/log_base.h"
#include "support/log_record.h"
#include "win32/ext/hostpath.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Parses the log file itself, so the count is of records that reached the file, not of calls made.
// A path that maps to no host file counts as 0.
size_t CountRecords(const std::wstring& windowsPath) {
  const auto host = winlayer::HostPath(windowsPath);
  if (!host) return 0;
  std::ifstream in(*host, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return setuplog::ParseLogRecords(bytes.data(), bytes.size()).records.size();
}

// Each producer times its own WriteLog calls, while the run as a whole is timed twice: up to the
// last join (queued) and up to the return of the second Restart (written).
void BenchWriteLog(int threads, int linesPerThread) {
  const std::wstring path = L"C:\\bench\\writelog_" + std::to_wstring(threads) + L".log";
  CLogBase& log = GetLogBase();
  // The last argument is the size limit, 10 for 10 MiB in BenchOpenOversized. The far higher 1024
  // keeps a size reset out of a run of ordinary length.
  if (log.Restart(path.c_str(), L"bench", 3, 1024) != S_OK || !log.IsActive()) {
    std::printf("WriteLog x%d: cannot open the log\n", threads);
    return;
  }
  // Sized before the threads start: each producer appends only to its own element, so no lock is
  // needed and the references they hold stay valid.
  std::vector<std::vector<double>> callTimes(static_cast<size_t>(threads));
  const auto start = Clock::now();
  std::vector<std::thread> producers;
  for (int t = 0; t < threads; ++t) {
    producers.emplace_back([t, linesPerThread, &callTimes] {
      std::vector<double>& times = callTimes[size_t(t)];
      // Keeps reallocation out of the loop, where it would lower the queued rate.
      times.reserve(size_t(linesPerThread));
      for (int i = 0; i < linesPerThread; ++i) {
        const auto before = Clock::now();
        WriteLog(3, L"~~~InstallStep step id = %d, thread %d, a line of typical length for the setup log", i, t);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
      }
    });
  }
  // The times may be read only after this, when no producer can still be appending.
  for (auto& producer : producers) producer.join();
  const auto produced = Clock::now();
  // Restarting stops the log thread once every queued line is written.
  log.Restart(L"C:\\bench\\idle.log", L"bench", 3, 1024);
  const auto written = Clock::now();

  std::vector<double> all;
  for (const auto& times : callTimes) all.insert(all.end(), times.begin(), times.end());
  std::sort(all.begin(), all.end());
  const size_t lines = all.size();
  const size_t recordsWritten = CountRecords(path) - 3;  // banner, header, end banner
  // Both figures are picks from the sorted times: 4 threads of 20000 lines give 80000, so the
  // median is at index 40000 and p99 at 79200. The indexes need at least one line, which main's
  // minimum of 1 ensures.
  std::printf("WriteLog x%d threads: %zu lines, %.0f lines/s written, %.0f lines/s queued, caller median %.2f us, "
              "p99 %.2f us, %zu lines in the file\n",
              threads, lines, double(recordsWritten) / Seconds(written - start), double(lines) / Seconds(produced - start),
              all[lines / 2], all[std::min(lines - 1, lines * 99 / 100)], recordsWritten);
}

// A log of about `mebibytes` MiB of typical lines.
void MakeBigLog(const fs::path& host, int mebibytes) {
  fs::create_directories(host.parent_path());
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  const std::string text = "[2024-01-05 09:07:00.123][4242]~~~InstallStep step id = 3, a line of typical length\r\n";
  std::vector<BYTE> record;
  BuildLogRecord(reinterpret_cast<const BYTE*>(text.data()), DWORD(text.size()), record);
  // The division rounds down and the extra record takes the file past the limit even for 10 MiB:
  // with 100-byte records, 10485760 / 100 + 1 = 104858 records, or 10485800 bytes.
  const size_t count = size_t(mebibytes) * 1048576 / record.size() + 1;
  for (size_t i = 0; i < count; ++i) out.write(reinterpret_cast<const char*>(record.data()), std::streamsize(record.size()));
}

// Opens the file through a CLogBase of its own. Building the file stays outside the timed part,
// and the sizes before and after show what the reset cut.
void BenchOpenOversized(int mebibytes) {
  const std::wstring path = L"C:\\bench\\big_" + std::to_wstring(mebibytes) + L".log";
  const auto host = winlayer::HostPath(path);
  if (!host) return;
  MakeBigLog(*host, mebibytes);
  const auto sizeBefore = fs::file_size(*host);
  CLogBase log;
  const auto start = Clock::now();
  const HRESULT opened = log.Open(path.c_str(), L"bench", 3, 10);
  const auto end = Clock::now();
  std::printf("Open of a %d MiB log over its 10 MiB limit: %.3f s (result 0x%08X, %ju -> %ju bytes)\n", mebibytes,
              Seconds(end - start), unsigned(opened), uintmax_t(sizeBefore), uintmax_t(fs::file_size(*host)));
  std::error_code ignored;
  fs::remove(*host, ignored);
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is no number reads as 0 and is raised to 1.
  const int lines = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
  fs::path scratch;
  if (getenv("WINLAYER_ROOT") == nullptr) {
    // A writable array, because mkdtemp replaces the X's in place. The variable is set before the
    // first call into the layer.
    char pattern[] = "/tmp/bench-support-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    setenv("WINLAYER_ROOT", pattern, 1);
    scratch = pattern;
  }
  BenchWriteLog(1, lines);
  BenchWriteLog(4, lines);
  BenchOpenOversized(10);
  BenchOpenOversized(100);
  // Empty when the caller set WINLAYER_ROOT, so a root that was given is never deleted.
  if (!scratch.empty()) {
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
  }
  return 0;
}
