// setuplog's record reader over arbitrary bytes: the records it returns lie back to back
// from the start, each re-scrambled payload is the bytes of the file, reading stops exactly
// where it reports damage, and reading from a record boundary gives the same records.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "log_reader.h"
#include "support/log_format.h"

namespace {

void CheckRecords(const setuplog::ParseResult& result, const uint8_t* data, size_t size, uint64_t base) {
  uint64_t at = base;
  for (const auto& record : result.records) {
    FUZZ_CHECK(record.offset == at);
    const uint8_t* header = data + (record.offset - base);
    FUZZ_CHECK(ReadLogHeaderField(header, kLogOffsetSignature) == kLogRecordSignature);
    std::vector<uint8_t> stored = record.payload;
    ScrambleLogPayload(stored.data(), DWORD(stored.size()), record.key);
    FUZZ_CHECK(std::equal(stored.begin(), stored.end(), header + kLogRecordHeaderSize));
    at += kLogRecordHeaderSize + record.payload.size();
  }
  FUZZ_CHECK(result.end == at);
  FUZZ_CHECK(result.end <= base + size);
  if (result.damage) {
    FUZZ_CHECK(result.damage->offset == result.end);
    FUZZ_CHECK(!result.damage->Describe(base + size).empty());
  } else {
    FUZZ_CHECK(result.end == base + size);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const setuplog::ParseResult whole = setuplog::ParseLogRecords(data, size);
  CheckRecords(whole, data, size, 0);

  // From the middle record on, as `setuplog -f` reads what was appended.
  if (!whole.records.empty()) {
    const size_t middle = whole.records.size() / 2;
    const uint64_t from = whole.records[middle].offset;
    const setuplog::ParseResult tail = setuplog::ParseLogRecords(data + from, size - from, from);
    CheckRecords(tail, data + from, size - from, from);
    FUZZ_CHECK(tail.records.size() == whole.records.size() - middle);
    FUZZ_CHECK(tail.end == whole.end);
    FUZZ_CHECK(tail.damage.has_value() == whole.damage.has_value());
  }
  return 0;
}
