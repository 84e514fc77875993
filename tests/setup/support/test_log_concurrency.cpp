// The log service under writers on many threads while its owner restarts it (each restart
// cuts the grown file down) and stops it: records stay whole and in order, every line the
// log thread accepted is in the file, and lines after the stop are refused.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "log_test_util.h"
#include "support/log_base.h"
#include "temp_machine.h"
#include "win32/api.h"

namespace {

constexpr const wchar_t* kPath = L"C:\\logs\\busy.log";
constexpr int kLimitMiB = 1;
constexpr int kRestarts = 10;
constexpr int kPosters = 3;

// A line as the log thread takes it: heap text it frees once written.
wchar_t* NewText(const std::wstring& text) {
  auto* copy = new wchar_t[text.size() + 1];
  std::copy(text.begin(), text.end(), copy);
  copy[text.size()] = L'\0';
  return copy;
}

// Fills the file beyond the size limit, so every later start of the log cuts it down.
void GrowOverTheLimit() {
  CLogBase log;
  ASSERT_EQ(log.Open(kPath, L"1", 3, 10), S_OK);
  const std::wstring filler(1000, L'f');
  for (int i = 0; i < 1100; ++i) log.QueueLine(L"%s\r\n", filler.c_str());
}

// Writer threads, ended and joined however the test leaves.
struct Writers {
  std::atomic<bool> done{false};
  std::vector<std::thread> threads;
  ~Writers() { Join(); }
  void Join() {
    done = true;
    for (std::thread& thread : threads)
      if (thread.joinable()) thread.join();
  }
};

struct Accepted {
  int round;
  int number;
};

TEST(LogConcurrency, WritersDuringRestartsWithCutsAndStopLoseNothingAccepted) {
  TempMachine machine;
  GrowOverTheLimit();
  const std::filesystem::path host = machine.drive_c() / "logs" / "busy.log";
  ASSERT_GT(std::filesystem::file_size(host), uintmax_t(kLimitMiB) << 20);

  CLogBase log;
  ASSERT_EQ(log.Open(kPath, L"1", 3, kLimitMiB), S_OK);
  std::atomic<int> round{0};
  // Posters hand their lines to the log thread as QueueLine does, so they know which were
  // accepted; one more writer goes through QueueLine itself.
  std::vector<std::vector<Accepted>> accepted(kPosters);
  std::atomic<int> acceptedInLastRound[kPosters] = {};
  Writers writers;
  for (int t = 0; t < kPosters; ++t) {
    writers.threads.emplace_back([&, t] {
      int number = 0;
      while (!writers.done) {
        const int now = round;
        wchar_t* text = NewText(L"p" + std::to_wstring(t) + L" r" + std::to_wstring(now) + L" " +
                                std::to_wstring(number) + L"\r\n");
        if (log.PostToThread(WM_LOG_TEXT, 1, reinterpret_cast<LPARAM>(text))) {
          accepted[size_t(t)].push_back({now, number++});
          if (now == kRestarts) ++acceptedInLastRound[t];
        } else {
          delete[] text;
          Sleep(1);  // queue full, or no log thread at the moment
        }
      }
    });
  }
  writers.threads.emplace_back([&] {
    for (int number = 0; !writers.done; ++number) log.QueueLine(L"q r%d %d\r\n", int(round), number);
  });

  for (int r = 1; r <= kRestarts; ++r) {
    Sleep(10);
    ASSERT_EQ(log.Restart(kPath, L"1", 3, kLimitMiB), S_OK);
    ASSERT_TRUE(log.IsActive());
    round = r;
  }
  // The writers go on (filling the queue when they are faster than the log thread) until
  // each has had lines accepted since the last restart.
  for (int t = 0; t < kPosters; ++t)
    for (int wait = 0; wait < 6000 && acceptedInLastRound[t] < 200; ++wait) Sleep(5);
  EXPECT_EQ(log.Stop(), 0);
  EXPECT_FALSE(log.IsActive());
  EXPECT_FALSE(log.PostToThread(WM_LOG_TEXT, 1, 0));
  writers.Join();

  const setuplog::ParseResult parsed = ReadLogFile(host);
  ASSERT_FALSE(parsed.damage) << parsed.damage->Describe(0);
  ASSERT_FALSE(parsed.records.empty());
  EXPECT_EQ(PayloadText(parsed.records.back()), kEndBanner);

  const std::regex line(R"(([pq])(\d*) r(\d+) (\d+)\r\n)");
  int markers = 0;
  std::map<std::string, int> last;  // writer -> last number seen
  std::vector<std::set<int>> finalRound(kPosters);  // numbers seen from the last round
  for (const setuplog::LogRecord& record : parsed.records) {
    if (record.type == 3) {
      ++markers;
      continue;
    }
    const std::string text = PayloadText(record);
    std::smatch match;
    if (!std::regex_match(text, match, line)) {
      const bool known = text == kBeginBanner || text == kEndBanner || text.rfind("PID:[", 0) == 0 ||
                         text == std::string(1000, 'f') + "\r\n";
      EXPECT_TRUE(known) << text.substr(0, 80);
      continue;
    }
    const std::string writer = match[1].str() + match[2].str();
    const int number = std::stoi(match[4]);
    // Each writer's lines appear once each, in the order written.
    if (last.count(writer)) {
      EXPECT_GT(number, last[writer]) << writer;
    }
    last[writer] = number;
    if (match[1] == "p" && std::stoi(match[3]) == kRestarts) finalRound[size_t(std::stoi(match[2]))].insert(number);
  }
  // The first open and every restart cut the file: one numbered marker each.
  EXPECT_EQ(markers, kRestarts + 1);
  EXPECT_EQ(last.count("q"), 1u);

  // No cut follows the last restart, so every line accepted after it is in the file, once.
  for (int t = 0; t < kPosters; ++t) {
    SCOPED_TRACE(t);
    size_t expected = 0;
    for (const Accepted& a : accepted[size_t(t)]) {
      if (a.round != kRestarts) continue;
      ++expected;
      EXPECT_EQ(finalRound[size_t(t)].count(a.number), 1u) << a.number;
    }
    EXPECT_GE(expected, 200u);
    EXPECT_EQ(finalRound[size_t(t)].size(), expected);
  }

  // After the stop, lines go nowhere and the file stays as it is.
  const std::vector<uint8_t> before = FileBytes(host);
  log.QueueLine(L"after the stop\r\n");
  EXPECT_EQ(FileBytes(host), before);
}

}  // namespace
