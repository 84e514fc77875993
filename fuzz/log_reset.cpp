// The log trimmer over an arbitrary file. The first input byte picks the file: odd, the rest
// of the input is the file as it stands; even, the rest is cut into records the log service
// would write (so the trimmer meets long well-formed logs). The next two bytes are the number
// of bytes to keep.
//
// Whatever the file: a failed trim leaves it as it was with the file pointer at its start,
// and a trim grows it by no more than one size-reset marker. When the file was a well-formed log, the trimmed file is
// one too (setuplog reads every record), holds the head, the marker and a run of the newest
// records, and is no longer than head + marker + the bytes to keep.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_machine.h"
#include "log_reader.h"
#include "record_text.h"
#include "support/log_format.h"
#include "support/log_record.h"
#include "support/log_reset.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Records whose payload sizes (1 to 64 bytes) and types come from the input.
Bytes RecordsFrom(const uint8_t* data, size_t size) {
  Bytes file;
  size_t at = 0;
  while (at < size) {
    const uint8_t control = data[at++];
    const size_t length = std::min<size_t>(control % 64 + 1, size - at);
    if (length == 0) break;
    std::vector<BYTE> record;
    FUZZ_CHECK(SUCCEEDED(BuildLogRecord(data + at, DWORD(length), record)));
    if (control & 0x40) WriteLogHeaderField(record.data(), kLogOffsetType, kLogRecordResetMarker);
    file.insert(file.end(), record.begin(), record.end());
    at += length;
  }
  return file;
}

Bytes ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

bool IsMarker(const setuplog::LogRecord& record) { return record.type == kLogRecordResetMarker; }

// The head of a well-formed log as the trimmer sees it: 40 records, then the markers right
// behind them (at most 100). Its record count, or nothing when the log is shorter.
std::optional<size_t> HeadRecords(const std::vector<setuplog::LogRecord>& records) {
  if (records.size() <= size_t(kLogResetHeadRecords)) return std::nullopt;
  size_t count = kLogResetHeadRecords;
  while (count < records.size() && count < size_t(kLogResetHeadRecords + kLogResetMaxMarkers) &&
         IsMarker(records[count]))
    ++count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return UseTemporaryMachine(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const bool asIs = data[0] & 1;
  const LONGLONG keepBytes = LONGLONG(data[1]) | LONGLONG(data[2]) << 8;
  const Bytes before = asIs ? Bytes(data + 3, data + size) : RecordsFrom(data + 3, size - 3);

  const std::filesystem::path host = FuzzMachine().drive_c() / "trim.log";
  std::ofstream(host, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(before.data()),
                                                                std::streamsize(before.size()));
  HANDLE file = CreateFileW(L"C:\\trim.log", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  FUZZ_CHECK(file != INVALID_HANDLE_VALUE);
  const bool cut = ResetLogSize(file, keepBytes);
  LARGE_INTEGER zero{}, position{};
  FUZZ_CHECK(SetFilePointerEx(file, zero, &position, FILE_CURRENT));
  CloseHandle(file);
  const Bytes after = ReadHostFile(host);

  if (!cut) {
    FUZZ_CHECK(after == before);
    FUZZ_CHECK(position.QuadPart == 0);
    return 0;
  }

  const auto old = setuplog::ParseLogRecords(before.data(), before.size());
  const auto now = setuplog::ParseLogRecords(after.data(), after.size());
  if (auto head = HeadRecords(old.records); head && !old.damage) {
    FUZZ_CHECK(!now.damage);
    const size_t markerAt = *head;
    FUZZ_CHECK(markerAt < now.records.size());
    for (size_t i = 0; i < markerAt; ++i) {
      FUZZ_CHECK(now.records[i].offset == old.records[i].offset);
      FUZZ_CHECK(now.records[i].payload == old.records[i].payload);
    }
    const auto& marker = now.records[markerAt];
    FUZZ_CHECK(IsMarker(marker));
    const size_t earlierMarkers = markerAt - kLogResetHeadRecords;
    const std::string text = "~~~~~~~~~~~~[" + std::to_string(earlierMarkers + 1) + "]ResetLogSize~~~~~~~~~~~~~~~\n";
    FUZZ_CHECK(setuplog::FormatRecord(marker, {}) == "[size reset] " + text);

    // Behind the marker: the newest records of the old log, at most keepBytes of them.
    const size_t kept = now.records.size() - markerAt - 1;
    FUZZ_CHECK(kept < old.records.size() - markerAt);
    for (size_t i = 0; i < kept; ++i)
      FUZZ_CHECK(now.records[markerAt + 1 + i].payload == old.records[old.records.size() - kept + i].payload);
    const uint64_t tail = after.size() - (marker.offset + kLogRecordHeaderSize + marker.payload.size());
    FUZZ_CHECK(tail <= uint64_t(keepBytes));
  }
  // Whatever the file held, the trim adds at most one marker record to it.
  FUZZ_CHECK(after.size() <= before.size() + kLogRecordHeaderSize + 128);
  return 0;
}
