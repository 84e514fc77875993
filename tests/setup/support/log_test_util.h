// Reading setup log files in tests, through the same reader as the setuplog tool.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "log_reader.h"

inline std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline setuplog::ParseResult ReadLogFile(const std::filesystem::path& path) {
  const std::vector<uint8_t> bytes = FileBytes(path);
  return setuplog::ParseLogRecords(bytes.data(), bytes.size());
}

// A record's payload as a byte string (type-0 texts are ANSI code-page bytes).
inline std::string PayloadText(const setuplog::LogRecord& record) {
  return std::string(record.payload.begin(), record.payload.end());
}

inline std::vector<std::string> PayloadTexts(const setuplog::ParseResult& parsed) {
  std::vector<std::string> texts;
  for (const auto& record : parsed.records) texts.push_back(PayloadText(record));
  return texts;
}

inline const char* kBeginBanner = "===========================LogPrintBegin============================\r\n";
inline const char* kEndBanner = "===========================LogPrintEnd==============================\r\n";
