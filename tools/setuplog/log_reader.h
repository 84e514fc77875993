// Reads setup log records from the bytes of a log file: every whole record in file order,
// unscrambled, and where the bytes stop making sense.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace setuplog {

struct LogRecord {
  uint64_t offset = 0;  // of the record's header in the file
  uint32_t type = 0;    // 0 text, 3 size-reset marker
  uint32_t key = 0;
  std::vector<uint8_t> payload;  // unscrambled
};

enum class DamageKind {
  BadSignature,     // a header without the record signature
  TruncatedHeader,  // fewer than 32 bytes left for a header
  LengthPastEnd,    // the payload length reaches beyond the end of the file
};

struct Damage {
  DamageKind kind;
  uint64_t offset;     // of the damaged header
  uint64_t detail;     // the signature found, the bytes left, or the payload length
  std::string Describe(uint64_t fileSize) const;
};

struct ParseResult {
  std::vector<LogRecord> records;
  uint64_t end = 0;              // offset just behind the last whole record
  std::optional<Damage> damage;  // where reading stopped before the end of the bytes
};

// Parses bytes that begin at file offset `base`. Stops at the first damage; bytes after
// it are not looked at.
ParseResult ParseLogRecords(const uint8_t* data, size_t size, uint64_t base = 0);

}  // namespace setuplog
