// The log service over whole process lifetimes: a child program opens the log as the
// setup does, writes lines and exits; the test reads the file it left.
#include <gtest/gtest.h>
#include <iconv.h>
#include <unistd.h>

#include <memory>
#include <regex>

#include "log_test_util.h"
#include "run_program.h"
#include "support/data_folders.h"
#include "support/ini_helpers.h"
#include "temp_machine.h"
#include "win32/api.h"

namespace {

// Starts LOG_CHILD as a separate process and examines the log file it leaves once it has ended. A
// test calls UseMachine first, since HostLog needs machine_, then sets the log level or changes
// the file where the case needs it, and calls RunChild, which puts the log path and the size limit
// before the test's own arguments. ReadLogFile and PayloadTexts turn the file into records to
// compare with the banners and kLinePattern, while FileBytes serves the checks that old content is
// kept byte for byte.
constexpr const char* kLogPath = "C:\\logs\\setup.log";

std::string FromUtf8(const std::string& text, const char* codePage) {
  iconv_t cd = iconv_open(codePage, "UTF-8");
  // Four bytes of room for each input byte is ample; iconv lowers outLeft as it writes. The 16
  // UTF-8 bytes of the Chinese sample get 64 bytes, 13 are used, outLeft ends at 51 and the string
  // is cut to 13.
  std::string in = text, out(text.size() * 4, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  size_t inLeft = in.size(), outLeft = out.size();
  iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

class LogServiceTest : public ::testing::Test {
 protected:
  // machine.ini lines given here replace the defaults, so the drive table comes along.
  void UseMachine(const std::string& machineIni = {}) {
    // A later call in the same test builds the new machine before the old one is destroyed.
    machine_ = std::make_unique<TempMachine>(machineIni + "[Drives]\nC=drive_c,fixed\n");
  }
  std::filesystem::path HostLog() const { return machine_->drive_c() / "logs" / "setup.log"; }
  ProgramResult RunChild(std::vector<std::string> args, int limitMiB = 10) {
    args.insert(args.begin(), {kLogPath, std::to_string(limitMiB)});
    return RunProgram(LOG_CHILD, args);
  }
  // Writes to the configuration of the current machine, so it belongs between UseMachine and
  // RunChild.
  void SetLogLevel(const wchar_t* level) {
    ASSERT_TRUE(IniWriteString(L"Default", L"LogLevel", level, GetConfigIniPath().c_str()));
  }

  std::unique_ptr<TempMachine> machine_;
};

// Group 1 is the message after the time stamp and the thread id. The dot does not match a line
// break, so regex_match accepts a payload of a single line only.
const std::regex kLinePattern(R"(\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\]\[\d+\](.*)\r\n)");

TEST_F(LogServiceTest, WritesBannersHeaderAndLinesInTheAnsiCodePage) {
  UseMachine("[System]\nAnsiCodePage=936\nUILanguage=2052\n");
  const ProgramResult run = RunChild({"first line", "科维萨 second"});
  ASSERT_EQ(run.exitCode, 0);

  const setuplog::ParseResult parsed = ReadLogFile(HostLog());
  ASSERT_FALSE(parsed.damage) << parsed.damage->Describe(0);
  const std::vector<std::string> texts = PayloadTexts(parsed);
  ASSERT_EQ(texts.size(), 5u);
  for (const auto& record : parsed.records) EXPECT_EQ(record.type, 0u);
  EXPECT_EQ(texts[0], kBeginBanner);
  EXPECT_TRUE(std::regex_match(
      texts[1],
      std::regex(R"(PID:\[\d+\] \r\nOXVersion:\[2\.25\.0\.337\] \r\nCommandLine:\[.*support_log_child.*\]\r\n)")))
      << texts[1];
  std::smatch match;
  ASSERT_TRUE(std::regex_match(texts[2], match, kLinePattern)) << texts[2];
  EXPECT_EQ(match[1], "first line");
  ASSERT_TRUE(std::regex_match(texts[3], match, kLinePattern)) << texts[3];
  EXPECT_EQ(match[1], FromUtf8("科维萨 second", "CP936"));
  EXPECT_EQ(texts[4], kEndBanner);
}

TEST_F(LogServiceTest, LogLevel4GivesOnlyBannersAndHeader) {
  UseMachine();
  SetLogLevel(L"4");
  // The line before --level=4 is dropped and the one after it is kept, which leaves four records
  // with the banners and the header.
  ASSERT_EQ(RunChild({"dropped", "--level=4", "kept at level 4"}).exitCode, 0);

  const std::vector<std::string> texts = PayloadTexts(ReadLogFile(HostLog()));
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], kBeginBanner);
  EXPECT_EQ(texts[1].rfind("PID:[", 0), 0u);
  EXPECT_TRUE(std::regex_match(texts[2], kLinePattern));
  EXPECT_NE(texts[2].find("kept at level 4"), std::string::npos);
  EXPECT_EQ(texts[3], kEndBanner);
}

TEST_F(LogServiceTest, LongMessagesAreCutTo4999UnitsPlusCrLf) {
  struct Case {
    const char* what;
    const char* codePoint;
    size_t bytesPerUnit;
  };
  // Both characters take one UTF-16 unit but one and two bytes in code page 936, so a cut made in
  // bytes would give the wrong length for the Chinese line.
  for (const Case& c : {Case{"ASCII", "65", 1}, Case{"Chinese", "31185", 2}}) {  // 'A', U+79D1
    SCOPED_TRACE(c.what);
    UseMachine("[System]\nAnsiCodePage=936\n");
    ASSERT_EQ(RunChild({std::string("--repeat=6000:") + c.codePoint}).exitCode, 0);
    const std::vector<std::string> texts = PayloadTexts(ReadLogFile(HostLog()));
    std::string line;
    for (const std::string& text : texts)
      if (text[0] == '[') line = text;
    ASSERT_FALSE(line.empty());
    // Counts up to and including the second closing bracket. With a prefix of 30, the ASCII line
    // has 30 + 4969 + 2 = 5001 bytes and the Chinese one 30 + 4969 * 2 + 2 = 9970.
    const size_t prefix = line.find(']', line.find(']') + 1) + 1;  // "[stamp][thread id]"
    // 4,999 UTF-16 units of text: the ASCII prefix and the rest of the message, then CR LF.
    EXPECT_EQ(line.size(), prefix + (4999 - prefix) * c.bytesPerUnit + 2);
    EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
  }
}

TEST_F(LogServiceTest, TimeStampsAreUtcPlus8FromTheTickAnchoredClock) {
  // Ticks above 2^31 must not disturb the clock; 23:30 UTC prints as 07:30 the next day.
  UseMachine("[Clock]\nLocalTime=2024-02-28 23:30:00\nUtcOffset=0\nTickOffset=3000000000\n");
  ASSERT_EQ(RunChild({"stamped"}).exitCode, 0);
  const setuplog::ParseResult parsed = ReadLogFile(HostLog());
  bool found = false;
  for (const auto& record : parsed.records) {
    const std::string text = PayloadText(record);
    if (text[0] != '[' || text.find("stamped") == std::string::npos) continue;
    found = true;
    // UtcOffset=0 makes the local time UTC; eight hours on is 29 February, as 2024 is a leap year.
    // The seconds are left out because they depend on how fast the child starts.
    EXPECT_EQ(text.rfind("[2024-02-29 07:30:", 0), 0u) << text;
    EXPECT_GE(record.key, 3000000000u);
  }
  // Without this, a file that lacks the line would pass, as the loop would check nothing.
  EXPECT_TRUE(found);
}

TEST_F(LogServiceTest, ExistingFileBelowTheLimitIsAppendedTo) {
  UseMachine();
  ASSERT_EQ(RunChild({"run one"}).exitCode, 0);
  const std::vector<uint8_t> first = FileBytes(HostLog());
  ASSERT_EQ(RunChild({"run two"}).exitCode, 0);
  const std::vector<uint8_t> second = FileBytes(HostLog());
  ASSERT_GT(second.size(), first.size());
  EXPECT_TRUE(std::equal(first.begin(), first.end(), second.begin()));
  // Four records a run: begin banner, header, line, end banner.
  EXPECT_EQ(ReadLogFile(HostLog()).records.size(), 8u);
}

TEST_F(LogServiceTest, RestartStartsTheLogAgain) {
  UseMachine();
  ASSERT_EQ(RunChild({"--restart", "after restart"}).exitCode, 0);
  const std::vector<std::string> texts = PayloadTexts(ReadLogFile(HostLog()));
  // One start only: a log opened and then restarted on the same file would hold the first start's
  // banners and header too, seven records in all.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts.front(), kBeginBanner);
  EXPECT_EQ(texts.back(), kEndBanner);
}

// Between runs the log file became a folder or read-only (the file's read-only attribute, which
// the layer enforces even for root, or the host's file mode). The next run opens no log,
// drops its lines and ends normally, and leaves what it found as it was. Under a host mode
// that does not stop the user (root), the run appends behind the old records.
TEST_F(LogServiceTest, AFolderOrReadOnlyFileInPlaceOfTheLogIsLeftAloneAndTheRunEnds) {
  for (const char* change : {"folder", "read-only attribute", "host mode 0444"}) {
    SCOPED_TRACE(change);
    UseMachine();
    ASSERT_EQ(RunChild({"first run"}).exitCode, 0);
    const std::string what = change;
    if (what == "folder") {
      std::filesystem::remove(HostLog());
      std::filesystem::create_directory(HostLog());
      // Shows later that the folder was not removed and made again.
      std::ofstream(HostLog() / "inside.txt") << "kept";
    } else if (what == "read-only attribute") {
      ASSERT_TRUE(SetFileAttributesW(L"C:\\logs\\setup.log", FILE_ATTRIBUTE_READONLY));
    } else {
      std::filesystem::permissions(HostLog(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                  std::filesystem::perms::others_read);
    }
    const std::vector<uint8_t> before = what == "folder" ? std::vector<uint8_t>{} : FileBytes(HostLog());

    ASSERT_EQ(RunChild({"second run"}).exitCode, 0);

    if (what == "folder") {
      EXPECT_TRUE(std::filesystem::is_directory(HostLog()));
      EXPECT_TRUE(std::filesystem::is_regular_file(HostLog() / "inside.txt"));
      continue;
    }
    const std::vector<uint8_t> after = FileBytes(HostLog());
    // access answers for the user running the test: root may write despite mode 0444, so the
    // expected outcome is asked for and not assumed.
    const bool hostLetsWrite = what == "host mode 0444" && access(HostLog().c_str(), W_OK) == 0;
    if (hostLetsWrite) {
      ASSERT_GT(after.size(), before.size());
      EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
      const setuplog::ParseResult parsed = ReadLogFile(HostLog());
      EXPECT_FALSE(parsed.damage);
      EXPECT_EQ(parsed.records.size(), 8u);
    } else {
      EXPECT_EQ(after, before);
    }
    if (what == "read-only attribute") {
      EXPECT_EQ(GetFileAttributesW(L"C:\\logs\\setup.log") & FILE_ATTRIBUTE_READONLY, DWORD(FILE_ATTRIBUTE_READONLY));
    }
  }
}

}  // namespace
