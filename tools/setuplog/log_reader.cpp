/*
 * Splits a buffer of log bytes into records, each a fixed-size header followed by as many payload
 * bytes as the header states. The parser moves from header to header, checks each before using its
 * length, and unscrambles a copy of the payload with the key from the same header. At the first
 * header that fails a check it stops, keeps the records already read and notes the damage, which
 * can then be described as text. The returned end offset can serve as the base of a later call
 * that continues with newly appended bytes.
 */
#include "log_reader.h"

#include <cstdio>

#include "support/log_format.h"

namespace setuplog {

std::string Damage::Describe(uint64_t fileSize) const {
  char line[200];
  switch (kind) {
    case DamageKind::BadSignature:
      std::snprintf(line, sizeof line, "damaged at offset %llu: bad record signature 0x%08llX (expected 0x%08X)",
                    static_cast<unsigned long long>(offset), static_cast<unsigned long long>(detail),
                    unsigned(kLogRecordSignature));
      break;
    case DamageKind::TruncatedHeader:
      std::snprintf(line, sizeof line, "damaged at offset %llu: truncated record header (%llu of %u bytes)",
                    static_cast<unsigned long long>(offset), static_cast<unsigned long long>(detail),
                    unsigned(kLogRecordHeaderSize));
      break;
    case DamageKind::LengthPastEnd:
      std::snprintf(line, sizeof line,
                    "damaged at offset %llu: payload length %llu runs past the end of the file (%llu bytes)",
                    static_cast<unsigned long long>(offset), static_cast<unsigned long long>(detail),
                    static_cast<unsigned long long>(fileSize));
      break;
  }
  return line;
}

ParseResult ParseLogRecords(const uint8_t* data, size_t size, uint64_t base) {
  ParseResult result;
  size_t at = 0;
  while (at < size) {
    const uint64_t offset = base + at;
    if (size - at < kLogRecordHeaderSize) {
      result.damage = Damage{DamageKind::TruncatedHeader, offset, size - at};
      break;
    }
    const uint8_t* header = data + at;
    const uint32_t signature = ReadLogHeaderField(header, kLogOffsetSignature);
    if (signature != kLogRecordSignature) {
      result.damage = Damage{DamageKind::BadSignature, offset, signature};
      break;
    }
    const uint32_t length = ReadLogHeaderField(header, kLogOffsetPayloadLength);
    // Subtracting cannot wrap, because the check above left at least a full header. With 100
    // bytes, a record at 40 and a 32-byte header, 28 bytes remain: a length of 28 passes, 29 is
    // damage.
    if (length > size - at - kLogRecordHeaderSize) {
      result.damage = Damage{DamageKind::LengthPastEnd, offset, length};
      break;
    }
    LogRecord record;
    record.offset = offset;
    record.type = ReadLogHeaderField(header, kLogOffsetType);
    record.key = ReadLogHeaderField(header, kLogOffsetKey);
    record.payload.assign(header + kLogRecordHeaderSize, header + kLogRecordHeaderSize + length);
    // Works in place, hence the copy; the caller's bytes stay as they were.
    ScrambleLogPayload(record.payload.data(), length, record.key);
    result.records.push_back(std::move(record));
    at += kLogRecordHeaderSize + length;
  }
  // After damage this equals the damaged header's offset, so a record still being written is
  // parsed again from its start next time.
  result.end = base + at;
  return result;
}

}  // namespace setuplog
