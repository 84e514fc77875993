// The update journal's text as a later run reads it: what it trusts and what it refuses.
#include <gtest/gtest.h>

#include <string>

#include "install/extract/journal_records.h"
#include "install/extract/update_journal.h"

namespace {
// Each record brings its own line end, so the tests build a journal by plain concatenation after
// the header line.
const std::string kHeader = std::string(kJournalHeader) + "\n";
const std::string kFolder = JournalRecord(kAddedFolder, L"2.25.0.337");
const std::string kFile = JournalRecord(kAddedFile, L"2.24.0.1\\\u6587\u4ef6.dat");
const std::string kCommit = JournalRecord(kCommitted, L"");

// Changes the lowest bit of one character, the smallest damage a line can take: '3' becomes '2'.
std::string Flipped(std::string line, size_t at) {
  line[at] ^= 0x01;
  return line;
}
}  // namespace

TEST(JournalRecords, RecordsReadBackInOrder) {
  const JournalText text = ReadJournal(kHeader + kFolder + kFile);
  ASSERT_TRUE(text.trusted);
  EXPECT_FALSE(text.committed);
  ASSERT_EQ(text.entries.size(), 2u);
  EXPECT_EQ(text.entries[0].kind, kAddedFolder);
  EXPECT_EQ(text.entries[0].path, L"2.25.0.337");
  EXPECT_EQ(text.entries[1].kind, kAddedFile);
  EXPECT_EQ(text.entries[1].path, L"2.24.0.1\\\u6587\u4ef6.dat");
  EXPECT_TRUE(ReadJournal(kHeader + kFolder + kCommit).committed);
}

TEST(JournalRecords, ALastLineCutShortRecordsNothing) {
  // The setup stopped while writing it: what it would record was not done.
  for (const std::string& tail : {kFile.substr(0, kFile.size() - 1), kCommit.substr(0, 5)}) {
    const JournalText text = ReadJournal(kHeader + kFolder + tail);
    EXPECT_TRUE(text.trusted);
    EXPECT_FALSE(text.committed);
    EXPECT_EQ(text.entries.size(), 1u);
  }
}

// One bad record spoils the whole journal, even with good records around it. A complete last line
// with a wrong check is damage, unlike a line cut short. The records with an unknown kind or a bad
// path are made by JournalRecord itself, so their check fits and the refusal has to come from the
// kind or the path.
TEST(JournalRecords, ADamagedOrForeignJournalIsNotTrusted) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"no header", kFolder + kFile},
      {"another header", "OXSetup update journal 2\n" + kFolder},
      {"a changed path", kHeader + Flipped(kFolder, kFolder.size() - 3) + kFile},
      {"a changed check", kHeader + kFolder + Flipped(kFile, 2)},
      {"an unknown kind", kHeader + JournalRecord('M', L"Launch.exe")},
      {"a path leaving the folder", kHeader + JournalRecord(kAddedFolder, L"..\\..\\Windows")},
      {"an absolute path", kHeader + JournalRecord(kAddedFile, L"C:\\Windows\\win.ini")},
      {"a stream name", kHeader + JournalRecord(kAddedFile, L"Launch.exe:hidden")},
      {"an empty path", kHeader + JournalRecord(kAddedFile, L"")},
      {"a commit with a path", kHeader + JournalRecord(kCommitted, L"Launch.exe")},
  };
  for (const auto& c : cases) EXPECT_FALSE(ReadJournal(c.text).trusted) << c.what;
}
