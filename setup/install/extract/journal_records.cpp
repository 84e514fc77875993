/*
 * Turns journal records into lines of text and reads them back. Both directions go through
 * Checked, which puts a CRC before the body: JournalRecord builds a line with it, and ReadRecord
 * rebuilds the line it was given and compares the two. ReadJournal takes the header, then record
 * after record, and sets trusted only once every complete line has passed.
 */
#include "install/extract/journal_records.h"

#include <cstdio>

#include "install/extract/entry_name.h"
#include "install/extract/update_journal.h"
#include "lzma/sdk.h"

const char kJournalHeader[] = "OXSetup update journal 1";

namespace {
std::string Utf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string bytes(size > 0 ? size : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
  return bytes;
}

bool Wide(const std::string& bytes, std::wstring* text) {
  text->clear();
  if (bytes.empty()) return true;
  // MB_ERR_INVALID_CHARS makes malformed UTF-8 fail instead of being replaced, so a damaged path
  // is not silently turned into another.
  const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                                       nullptr, 0);
  if (size <= 0) return false;
  text->resize(size);
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                             text->data(), size) == size;
}

std::string Checked(const std::string& body) {
  CrcGenerateTable();
  char crc[9] = {};
  std::snprintf(crc, sizeof(crc), "%08x", static_cast<unsigned>(CrcCalc(body.data(), body.size())));
  std::string line(crc);
  line += ' ';
  line += body;
  return line;
}

// One line without its "\n"; false when it does not check or names no safe path.
bool ReadRecord(const std::string& line, JournalEntry* entry) {
  // The CRC fills positions 0 to 7, the kind is at 9 and the path starts at 11, so a line with an
  // empty path has 11 characters. Testing the size first keeps the indexing and substr in range.
  if (line.size() < 11 || line[8] != ' ' || line[10] != ' ' || Checked(line.substr(9)) != line) return false;
  entry->kind = line[9];
  if (entry->kind == kCommitted) return line.size() == 11;
  if (entry->kind != kAddedFolder && entry->kind != kAddedFile) return false;
  return Wide(line.substr(11), &entry->path) && !entry->path.empty() && IsSafeEntryName(entry->path.c_str());
}
}  // namespace

std::string JournalRecord(char kind, const std::wstring& relativePath) {
  std::string body(1, kind);
  body += ' ';
  body += Utf8(relativePath);
  return Checked(body) + "\n";
}

JournalText ReadJournal(const std::string& bytes) {
  JournalText text;
  const std::string header = std::string(kJournalHeader) + "\n";
  if (bytes.compare(0, header.size(), header) != 0) return text;
  size_t at = header.size();
  for (size_t end = bytes.find('\n', at); end != std::string::npos; at = end + 1, end = bytes.find('\n', at)) {
    JournalEntry entry{};
    // One bad line ends the reading with trusted still false, though the entries read before it
    // stay in the result.
    if (!ReadRecord(bytes.substr(at, end - at), &entry)) return text;
    if (entry.kind == kCommitted)
      text.committed = true;
    else
      text.entries.push_back(entry);
  }
  text.trusted = true;
  return text;
}
