// The update journal's text: a header line, then one line a record,
//   <CRC-32 of the rest, 8 hex digits> <kind> <path relative to the install folder, UTF-8>
// A last line cut short (the setup stopped while writing it) records nothing done; any
// other line that does not check makes the whole journal untrusted.
#pragma once

#include <string>
#include <vector>

struct JournalEntry {
  char kind;
  std::wstring path;  // relative to the install folder, "\" separated
};

struct JournalText {
  bool trusted = false;
  bool committed = false;
  std::vector<JournalEntry> entries;  // added folders and files, in the order recorded
};

// One record's line.
std::string JournalRecord(char kind, const std::wstring& relativePath);
// Reads a journal's bytes. Paths are trusted only when they are safe names below the install
// folder (IsSafeEntryName).
JournalText ReadJournal(const std::string& bytes);
