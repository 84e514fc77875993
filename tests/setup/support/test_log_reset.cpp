// Cutting grown logs down: the first 40 records, the markers, at most 2 MiB of the newest.
#include <gtest/gtest.h>

#include <fstream>
#include <numeric>

#include "log_test_util.h"
#include "support/log_base.h"
#include "support/log_record.h"
#include "support/log_reset.h"
#include "support/scoped_handle.h"
#include "temp_machine.h"
#include "win32/api.h"

namespace {

constexpr LONGLONG kKeep = 2097152;

std::string Marker(int number) {
  return "~~~~~~~~~~~~[" + std::to_string(number) + "]ResetLogSize~~~~~~~~~~~~~~~\r\n";
}

// The UTF-16LE payload of a marker, as plain ASCII when it is one.
std::string MarkerText(const setuplog::LogRecord& record) {
  std::string text;
  for (size_t i = 0; i + 1 < record.payload.size(); i += 2) text += record.payload[i + 1] == 0 ? char(record.payload[i]) : '?';
  return text;
}

// Appends `count` text records numbered from `first`, of uneven sizes around 35 KB.
void AppendRecords(const std::filesystem::path& path, int first, int count) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  for (int i = first; i < first + count; ++i) {
    std::string text = "record " + std::to_string(i) + " ";
    text.resize(20000 + size_t(i * 7919 % 30000), char('a' + i % 26));
    std::vector<BYTE> record;
    ASSERT_EQ(BuildLogRecord(reinterpret_cast<const BYTE*>(text.data()), DWORD(text.size()), record), S_OK);
    out.write(reinterpret_cast<const char*>(record.data()), std::streamsize(record.size()));
  }
}

size_t RecordBytes(const setuplog::LogRecord& record) { return 32 + record.payload.size(); }

class LogResetTest : public ::testing::Test {
 protected:
  TempMachine machine_;
  std::filesystem::path HostLog() const { return machine_.drive_c() / "logs" / "big.log"; }
  void SetUp() override { std::filesystem::create_directories(HostLog().parent_path()); }
  bool Reset(LONGLONG keep) {
    ScopedHandle file(CreateFileW(L"C:\\logs\\big.log", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.IsValid() && ResetLogSize(file.Get(), keep);
  }

  // Checks the layout after a reset: the original head, `markers` markers, then exactly
  // the newest original records that fit in 2 MiB. Returns the index of the first record
  // after the kept tail.
  size_t ExpectResetLayout(const setuplog::ParseResult& before, const setuplog::ParseResult& after, int markers) {
    EXPECT_FALSE(after.damage);
    const auto& old = before.records;
    const auto& now = after.records;
    for (size_t i = 0; i < 40; ++i) EXPECT_EQ(now.at(i).payload, old.at(i).payload) << "head record " << i;
    for (int m = 0; m < markers; ++m) {
      EXPECT_EQ(now.at(40 + m).type, 3u);
      EXPECT_EQ(MarkerText(now.at(40 + m)), Marker(m + 1));
    }
    // The tail: the newest records whose total is at most 2 MiB; one more would not fit.
    size_t tailBytes = 0;
    size_t firstKept = old.size();
    const size_t oldMarkers = size_t(markers - 1);
    while (firstKept > 40 + oldMarkers && tailBytes + RecordBytes(old[firstKept - 1]) <= size_t(kKeep))
      tailBytes += RecordBytes(old[--firstKept]);
    const size_t kept = old.size() - firstKept;
    for (size_t i = 0; i < kept; ++i)
      EXPECT_EQ(now.at(40 + markers + i).payload, old.at(firstKept + i).payload) << "tail record " << i;
    return 40 + size_t(markers) + kept;
  }
};

TEST_F(LogResetTest, KeepsHeadMarkersAndNewest2MiBAndNumbersTheMarkers) {
  AppendRecords(HostLog(), 0, 120);
  const setuplog::ParseResult original = ReadLogFile(HostLog());
  ASSERT_TRUE(Reset(kKeep));
  const setuplog::ParseResult first = ReadLogFile(HostLog());
  EXPECT_EQ(ExpectResetLayout(original, first, 1), first.records.size());

  AppendRecords(HostLog(), 120, 60);
  const setuplog::ParseResult grown = ReadLogFile(HostLog());
  ASSERT_TRUE(Reset(kKeep));
  const setuplog::ParseResult second = ReadLogFile(HostLog());
  EXPECT_EQ(ExpectResetLayout(grown, second, 2), second.records.size());
}

TEST_F(LogResetTest, FailsAndLeavesTheFileWhenNothingFollowsTheHead) {
  AppendRecords(HostLog(), 0, 40);
  const std::vector<uint8_t> before = FileBytes(HostLog());
  EXPECT_FALSE(Reset(kKeep));
  EXPECT_FALSE(Reset(-1));
  EXPECT_FALSE(ResetLogSize(INVALID_HANDLE_VALUE, kKeep));
  EXPECT_EQ(FileBytes(HostLog()), before);
}

TEST_F(LogResetTest, OpeningAFileAtItsLimitCutsItAndThenLogs) {
  AppendRecords(HostLog(), 0, 120);  // about 4 MiB
  const setuplog::ParseResult original = ReadLogFile(HostLog());
  {
    CLogBase log;
    ASSERT_EQ(log.Open(L"C:\\logs\\big.log", L"v", 3, 3), S_OK);
  }
  const setuplog::ParseResult after = ReadLogFile(HostLog());
  const size_t next = ExpectResetLayout(original, after, 1);
  const std::vector<std::string> texts = PayloadTexts(after);
  ASSERT_EQ(texts.size(), next + 3);
  EXPECT_EQ(texts[next], kBeginBanner);
  EXPECT_EQ(texts[next + 1].rfind("PID:[", 0), 0u);
  EXPECT_EQ(texts[next + 2], kEndBanner);
}

}  // namespace
