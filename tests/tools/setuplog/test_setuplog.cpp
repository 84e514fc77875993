// setuplog on real log files: what the service wrote, markers, code pages, damage, --follow.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "run_program.h"
#include "support/log_format.h"
#include "support/log_record.h"
#include "temp_machine.h"

namespace fs = std::filesystem;

namespace {

// Builds a whole record, a 32-byte header followed by the payload, and then overwrites the type
// field in the finished header. That is how a test gets a reset marker from the same builder as a
// text record.
std::vector<BYTE> Record(const std::string& payload, DWORD type = kLogRecordText) {
  std::vector<BYTE> record;
  BuildLogRecord(reinterpret_cast<const BYTE*>(payload.data()), DWORD(payload.size()), record);
  WriteLogHeaderField(record.data(), kLogOffsetType, type);
  return record;
}

// Opens and closes the file on each call, so the bytes can be read by another program on return.
// Repeated calls extend the file, and the first one creates it.
void Append(const fs::path& file, const std::vector<BYTE>& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::app).write(reinterpret_cast<const char*>(bytes.data()),
                                                              std::streamsize(bytes.size()));
}

// "~~~~~~~~~~~~[1]ResetLogSize~~~~~~~~~~~~~~~\r\n" as UTF-16LE.
std::string MarkerPayload() {
  const std::string text = "~~~~~~~~~~~~[1]ResetLogSize~~~~~~~~~~~~~~~\r\n";
  std::string utf16;
  // The braces make a string of two chars, the letter and a zero byte; parentheses would mean a
  // repeat count. Adding a zero high byte gives correct UTF-16LE only because the text is ASCII.
  for (char c : text) utf16 += std::string{c, '\0'};
  return utf16;
}

class SetuplogTest : public ::testing::Test {
 protected:
  // Each test gets its own machine, with code page 1252 as the default for decoding and C: mapped
  // to drive_c. File() names files directly under the root, outside that drive.
  TempMachine machine_{"[System]\nAnsiCodePage=1252\n[Drives]\nC=drive_c,fixed\n"};
  fs::path File(const char* name) const { return machine_.root() / name; }
};

TEST_F(SetuplogTest, PrintsWhatTheServiceWrote) {
  ASSERT_EQ(RunProgram(LOG_CHILD, {"C:\\logs\\run.log", "10", "hello from the setup", "second line"}).exitCode, 0);
  const ProgramResult result = RunProgram(SETUPLOG, {(machine_.drive_c() / "logs" / "run.log").string()});
  EXPECT_EQ(result.exitCode, 0);
  // "(.|\n)*" is used because a dot does not match a line break. The pattern fixes the order:
  // begin line, version, both messages with their bracketed prefix, end line.
  EXPECT_TRUE(std::regex_search(
      result.output,
      std::regex("^===========================LogPrintBegin============================\n"
                 "(.|\n)*OXVersion:\\[2\\.25\\.0\\.337\\] \n"
                 "(.|\n)*\\]hello from the setup\n\\[[^\n]*\\]second line\n"
                 "===========================LogPrintEnd==============================\n$")))
      << result.output;
  EXPECT_EQ(result.output.find('\r'), std::string::npos);

  // The same file named by its Windows path, with the raw fields.
  const ProgramResult raw = RunProgram(SETUPLOG, {"--raw", "C:\\logs\\run.log"});
  EXPECT_EQ(raw.exitCode, 0);
  // The key may be any eight hex digits; the offset, type and length of the first record are
  // fixed.
  EXPECT_TRUE(std::regex_search(raw.output, std::regex("^@0 type 0 key 0x[0-9A-F]{8} length 70 \\| =+LogPrintBegin")))
      << raw.output;
}

TEST_F(SetuplogTest, DecodesCodePagesAndMarksResetMarkers) {
  const std::string gbk = "\xBF\xC6\xCE\xAC\xC8\xF8";  // 科维萨 in code page 936
  Append(File("cn.log"), Record(gbk + "\r\n"));
  // The marker's payload is UTF-16LE and has to come out readable although --codepage 936 applies
  // to the text record before it.
  Append(File("cn.log"), Record(MarkerPayload(), kLogRecordResetMarker));
  const ProgramResult result = RunProgram(SETUPLOG, {"--codepage", "936", File("cn.log").string()});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "科维萨\n[size reset] ~~~~~~~~~~~~[1]ResetLogSize~~~~~~~~~~~~~~~\n");
  // Without --codepage, the machine's code page (1252 here) is used.
  const ProgramResult western = RunProgram(SETUPLOG, {File("cn.log").string()});
  // Code page 1252 turns each of the six bytes into one character, where 936 pairs them into
  // three.
  EXPECT_EQ(western.output.substr(0, western.output.find('\n')), "¿ÆÎ¬Èø");
}

TEST_F(SetuplogTest, ReportsDamageAfterPrintingWhatIsReadable) {
  std::vector<BYTE> intact;
  for (const char* text : {"one\r\n", "two\r\n", "three\r\n"}) {
    const std::vector<BYTE> record = Record(text);
    intact.insert(intact.end(), record.begin(), record.end());
  }
  // Start of the third record: two records of 32 header and 5 payload bytes, 2 * 37 = 74. The
  // third has 32 + 7 = 39 bytes, so the intact file ends at 113.
  const size_t third = 2 * (32 + 5);
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    std::string expected;
  };
  std::vector<BYTE> badSignature = intact;
  // Flips the signature's second byte. 0xFF00EE22 is stored low byte first, so EE becomes 11 and
  // the value reads 0xFF001122.
  badSignature[third + 1] ^= 0xFF;
  // Cuts 3 of 113 bytes, leaving 110, while the last header still announces 7 payload bytes that
  // would end at 113.
  std::vector<BYTE> cutPayload(intact.begin(), intact.end() - 3);
  std::vector<BYTE> cutHeader = intact;
  cutHeader.insert(cutHeader.end(), intact.begin(), intact.begin() + 10);
  const Case cases[] = {
      {"bad signature", badSignature,
       "^one\ntwo\n[^\n]*bad.log: damaged at offset 74: bad record signature 0xFF001122 \\(expected 0xFF00EE22\\)\n$"},
      {"length past the end", cutPayload,
       "^one\ntwo\n[^\n]*bad.log: damaged at offset 74: payload length 7 runs past the end of the file \\(110 bytes\\)\n$"},
      {"truncated header", cutHeader,
       "^one\ntwo\nthree\n[^\n]*bad.log: damaged at offset 113: truncated record header \\(10 of 32 bytes\\)\n$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Append only adds to a file, so the previous case's bytes must go first; removing a missing
    // file is no error.
    fs::remove(File("bad.log"));
    Append(File("bad.log"), c.bytes);
    const ProgramResult result = RunProgram(SETUPLOG, {File("bad.log").string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(std::regex_search(result.output, std::regex(c.expected))) << result.output;
  }
  fs::remove(File("bad.log"));
  Append(File("bad.log"), intact);
  // The undamaged bytes give exit code 0, which ties the 1 above to the damage alone.
  EXPECT_EQ(RunProgram(SETUPLOG, {File("bad.log").string()}).exitCode, 0);
}

TEST_F(SetuplogTest, FollowPrintsRecordsAsTheyAreAppended) {
  Append(File("live.log"), Record("first\r\n"));
  ChildProgram follower(SETUPLOG, {"--follow", File("live.log").string()});
  // Waiting for the first record makes sure the follower is running and has read it before more is
  // appended.
  EXPECT_NE(follower.ReadUntil("first\n", std::chrono::seconds(30)).find("first\n"), std::string::npos);
  // A record written in two pieces is printed once it is whole.
  const std::vector<BYTE> second = Record("second\r\n");
  // 20 bytes are less than the 32-byte header. The pause gives the follower time to meet the
  // incomplete record, which it must wait out and not report as damage.
  Append(File("live.log"), std::vector<BYTE>(second.begin(), second.begin() + 20));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Append(File("live.log"), std::vector<BYTE>(second.begin() + 20, second.end()));
  EXPECT_NE(follower.ReadUntil("second\n", std::chrono::seconds(30)).find("first\nsecond\n"), std::string::npos);
  kill(follower.Pid(), SIGINT);
  const ProgramResult result = follower.Finish();
  EXPECT_EQ(result.exitCode, 0);
  // The exact comparison also rules out repeated records and messages about the half-written one.
  // SIGINT is the normal way to end following, hence exit code 0.
  EXPECT_EQ(result.output, "first\nsecond\n");
}

// Exit code 2 stands for a wrong command line: no file, an option without its value, or two files
// with --follow. A file that is missing gives 1, as damage does.
TEST_F(SetuplogTest, UsageErrors) {
  EXPECT_EQ(RunProgram(SETUPLOG, {}).exitCode, 2);
  EXPECT_EQ(RunProgram(SETUPLOG, {"--codepage"}).exitCode, 2);
  EXPECT_EQ(RunProgram(SETUPLOG, {"--follow", "a.log", "b.log"}).exitCode, 2);
  EXPECT_EQ(RunProgram(SETUPLOG, {File("missing.log").string()}).exitCode, 1);
}

}  // namespace
