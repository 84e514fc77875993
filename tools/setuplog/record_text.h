// Turning log records into text for people: UTF-8, LF line ends.
#pragma once

#include <cstdint>
#include <string>

#include "log_reader.h"

namespace setuplog {

struct PrintOptions {
  unsigned codePage = 0;  // of type-0 texts; 0 = the machine's ANSI code page
  bool raw = false;       // prefix each record with its offset, type, key and length
};

// A code-page text as UTF-8 (characters that do not decode become U+FFFD).
std::string DecodeCodePage(const std::vector<uint8_t>& bytes, unsigned codePage);
// UTF-16LE as UTF-8.
std::string DecodeUtf16Le(const std::vector<uint8_t>& bytes);
// The record as printed: decoded text (markers flagged), CR LF made LF, ending in LF.
std::string FormatRecord(const LogRecord& record, const PrintOptions& options);

}  // namespace setuplog
