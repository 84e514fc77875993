// Opening and restarting the log service in this process, on objects of its own.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "log_test_util.h"
#include "support/log_base.h"
#include "temp_machine.h"
#include "win32/api.h"

namespace {

// Opens and restarts CLogBase objects, then checks return codes, IsActive and the files left on
// the emulated drive. Where a test reads records, the CLogBase sits in an inner block, so that it
// is destroyed and its end banner written before the file is read. Host maps a name to the host
// folder behind drive C:, on a TempMachine made for each test.
class LogOpenTest : public ::testing::Test {
 protected:
  TempMachine machine_;
  std::filesystem::path Host(const char* relative) const { return machine_.drive_c() / relative; }
};

TEST_F(LogOpenTest, SecondOpenReturnsSFalseAndKeepsTheFirstFile) {
  {
    CLogBase log;
    ASSERT_EQ(log.Open(L"C:\\logs\\one.log", L"1.2", 3, 10), S_OK);
    EXPECT_TRUE(log.IsActive());
    EXPECT_EQ(log.Open(L"C:\\logs\\two.log", L"1.2", 3, 10), S_FALSE);
    log.QueueLine(L"%s %d\r\n", L"queued", 7);
  }
  EXPECT_FALSE(std::filesystem::exists(Host("logs/two.log")));
  const std::vector<std::string> texts = PayloadTexts(ReadLogFile(Host("logs/one.log")));
  // Begin banner, header, queued line, end banner: the refused second open added nothing.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], kBeginBanner);
  EXPECT_EQ(texts[3], kEndBanner);
  EXPECT_NE(texts[1].find("OXVersion:[1.2] \r\n"), std::string::npos);
  EXPECT_EQ(texts[2], "queued 7\r\n");
}

TEST_F(LogOpenTest, OpenFailsWhenTheFileCannotBeMade) {
  std::ofstream(Host("blocker")) << "a file where a folder should be";
  for (const wchar_t* path : {L"C:\\blocker\\logs\\a.log", L"Q:\\logs\\a.log"}) {
    CLogBase log;
    EXPECT_EQ(log.Open(path, L"1", 3, 10), E_FAIL);
    EXPECT_FALSE(log.IsActive());
    log.QueueLine(L"dropped\r\n");
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(Host("blocker")));
  CLogBase log;
  // A null path is an argument error even for Restart, which returns S_OK for a path it cannot
  // open.
  EXPECT_EQ(log.Open(nullptr, L"1", 3, 10), E_INVALIDARG);
  EXPECT_EQ(log.Restart(nullptr, L"1", 3, 10), E_INVALIDARG);
}

TEST_F(LogOpenTest, RestartMovesToANewFile) {
  {
    CLogBase log;
    ASSERT_EQ(log.Open(L"C:\\logs\\one.log", nullptr, 3, 10), S_OK);
    ASSERT_EQ(log.Restart(L"C:\\logs\\two.log", nullptr, 3, 10), S_OK);
    EXPECT_TRUE(log.IsActive());
    // Restart reports S_OK even when the file cannot be opened; the log is then inactive.
    ASSERT_EQ(log.Restart(L"Q:\\nowhere.log", nullptr, 3, 10), S_OK);
    EXPECT_FALSE(log.IsActive());
  }
  for (const char* name : {"logs/one.log", "logs/two.log"}) {
    const std::vector<std::string> texts = PayloadTexts(ReadLogFile(Host(name)));
    // Begin banner, header and end banner in both files: a restart finishes the old file even when
    // the new one cannot be opened.
    ASSERT_EQ(texts.size(), 3u) << name;
    EXPECT_EQ(texts[0], kBeginBanner);
    EXPECT_NE(texts[1].find("OXVersion:[] \r\n"), std::string::npos);
    EXPECT_EQ(texts[2], kEndBanner);
  }
}

TEST_F(LogOpenTest, GarbageFileOverTheLimitLeavesTheLogInactiveAndTheFileAlone) {
  std::filesystem::create_directories(Host("logs"));
  // 3 MiB plus 100 bytes exceeds the limit of 3 passed to Open, so the file would have to be cut,
  // but random bytes give no records to go by.
  std::vector<char> garbage(3 * 1048576 + 100);
  std::mt19937 random(42);
  for (char& c : garbage) c = char(random());
  std::ofstream(Host("logs/garbage.log"), std::ios::binary).write(garbage.data(), std::streamsize(garbage.size()));
  {
    CLogBase log;
    EXPECT_EQ(log.Open(L"C:\\logs\\garbage.log", L"1", 3, 3), E_FAIL);
    EXPECT_FALSE(log.IsActive());
  }
  const std::vector<uint8_t> after = FileBytes(Host("logs/garbage.log"));
  // This form of std::equal compares the lengths too. The cast is needed because char may be
  // signed: byte 0xEE would be 238 on one side and -18 on the other.
  EXPECT_TRUE(std::equal(after.begin(), after.end(), garbage.begin(), garbage.end(),
                         [](uint8_t a, char b) { return a == uint8_t(b); }));
}

}  // namespace
