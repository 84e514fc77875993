// Cutting a grown log down to its first records, the reset markers and its newest 2 MiB.
#include "support/log_reset.h"

#include <memory>
#include <new>
#include <string>

#include "support/log_record.h"
#include "support/log_text.h"

namespace {

// File access over one handle; every call reports success.
class RecordFile {
 public:
  explicit RecordFile(HANDLE file) : m_file(file) {}

  bool Seek(LONGLONG offset, DWORD method, LONGLONG* position = nullptr) {
    LARGE_INTEGER distance, result;
    distance.QuadPart = offset;
    if (!SetFilePointerEx(m_file, distance, &result, method)) return false;
    if (position) *position = result.QuadPart;
    return true;
  }
  bool Size(LONGLONG* size) {
    LARGE_INTEGER result;
    if (!GetFileSizeEx(m_file, &result)) return false;
    *size = result.QuadPart;
    return true;
  }
  // Reads up to 32 bytes of a record header; *read gets the count.
  bool ReadHeader(BYTE* header, DWORD* read) { return ReadFile(m_file, header, kLogRecordHeaderSize, read, nullptr) != FALSE; }
  // A whole header, or false (also at the end of the file).
  bool ReadWholeHeader(BYTE* header) {
    DWORD read = 0;
    return ReadHeader(header, &read) && read == kLogRecordHeaderSize;
  }
  bool Write(const BYTE* data, DWORD count) {
    DWORD written = 0;
    return WriteFile(m_file, data, count, &written, nullptr) && written == count;
  }
  bool Read(BYTE* data, DWORD count) {
    DWORD read = 0;
    return ReadFile(m_file, data, count, &read, nullptr) && read == count;
  }
 private:
  HANDLE m_file;
};

DWORD PayloadLength(const BYTE* header) { return ReadLogHeaderField(header, kLogOffsetPayloadLength); }

struct Walk {
  LONGLONG headEnd = 0;  // end of the first 40 records and the earlier markers
  int markers = 0;
  bool good = true;
};

// The first 40 records (signatures are not checked), then the markers right behind them.
void WalkHead(RecordFile& file, Walk& walk) {
  BYTE header[kLogRecordHeaderSize];
  for (int i = 0; i < kLogResetHeadRecords; ++i) {
    if (!file.ReadWholeHeader(header)) {
      walk.good = false;
      return;
    }
    walk.headEnd += LONGLONG(PayloadLength(header)) + kLogRecordHeaderSize;
    file.Seek(walk.headEnd, FILE_BEGIN);
  }
  for (int i = 0; i < kLogResetMaxMarkers; ++i) {
    if (!file.ReadWholeHeader(header)) {
      walk.good = false;
      return;
    }
    if (ReadLogHeaderField(header, kLogOffsetType) != kLogRecordResetMarker) {
      file.Seek(-LONGLONG(kLogRecordHeaderSize), FILE_CURRENT);
      return;
    }
    ++walk.markers;
    walk.headEnd += LONGLONG(PayloadLength(header)) + kLogRecordHeaderSize;
    file.Seek(walk.headEnd, FILE_BEGIN);
  }
}

// Skips records after the head until what follows fits in keepBytes; at least one record
// is skipped. Stops quietly at the end of the file or at a header without the signature.
void SkipOldRecords(RecordFile& file, Walk& walk, LONGLONG keepBytes) {
  LONGLONG size = 0;
  if (!file.Size(&size)) {
    walk.good = false;
    return;
  }
  LONGLONG skipped = 0;
  BYTE header[kLogRecordHeaderSize];
  do {
    DWORD read = 0;
    if (!file.ReadHeader(header, &read) || read < kLogRecordHeaderSize ||
        ReadLogHeaderField(header, kLogOffsetSignature) != kLogRecordSignature)
      return;
    const DWORD payload = PayloadLength(header);
    skipped += LONGLONG(read) + payload;
    file.Seek(payload, FILE_CURRENT);
    if (skipped > size) {
      walk.good = false;
      return;
    }
  } while (size - skipped - walk.headEnd > keepBytes);
}

bool WriteMarker(RecordFile& file, int number) {
  const std::wstring text =
      L"~~~~~~~~~~~~[" + std::to_wstring(number) + L"]ResetLogSize~~~~~~~~~~~~~~~\r\n";
  const std::vector<BYTE> bytes = Utf16LeBytes(text.c_str());
  std::vector<BYTE> record;
  if (FAILED(BuildLogRecord(bytes.data(), DWORD(bytes.size()), record))) return true;  // no marker then
  WriteLogHeaderField(record.data(), kLogOffsetType, kLogRecordResetMarker);
  return file.Write(record.data(), DWORD(record.size()));
}

bool Fail(RecordFile& file) {
  file.Seek(0, FILE_BEGIN);
  return false;
}

}  // namespace

bool ResetLogSize(HANDLE handle, LONGLONG keepBytes) {
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr || keepBytes < 0) return false;
  RecordFile file(handle);
  if (!file.Seek(0, FILE_BEGIN)) return false;

  Walk walk;
  WalkHead(file, walk);
  if (walk.good) SkipOldRecords(file, walk, keepBytes);

  LONGLONG tailStart = 0, size = 0;
  if (!walk.good || !file.Seek(0, FILE_CURRENT, &tailStart) || !file.Size(&size) || size <= tailStart) return Fail(file);
  const LONGLONG tailSize = size - tailStart;
  if (tailSize > LONGLONG(0xFFFFFFFF)) return Fail(file);
  std::unique_ptr<BYTE[]> tail(new (std::nothrow) BYTE[size_t(tailSize)]);
  if (!tail || !file.Read(tail.get(), DWORD(tailSize))) return Fail(file);

  if (!file.Seek(walk.headEnd, FILE_BEGIN) || !WriteMarker(file, walk.markers + 1) ||
      !file.Write(tail.get(), DWORD(tailSize)))
    return Fail(file);
  FlushFileBuffers(handle);
  SetEndOfFile(handle);
  return true;
}
