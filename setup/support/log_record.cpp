/*
 * Builds header and payload in one buffer, so a caller can write the whole record with a single
 * call.
 */
#include "support/log_record.h"

#include <algorithm>

HRESULT BuildLogRecord(const BYTE* data, DWORD count, std::vector<BYTE>& record) {
  if (data == nullptr || count == 0) return E_INVALIDARG;
  // The zero fill also supplies the reserved header fields, which get no write of their own.
  record.assign(kLogRecordHeaderSize + count, 0);
  BYTE* header = record.data();
  WriteLogHeaderField(header, kLogOffsetSignature, kLogRecordSignature);
  WriteLogHeaderField(header, kLogOffsetType, kLogRecordText);
  const DWORD key = GetTickCount();
  WriteLogHeaderField(header, kLogOffsetKey, key);
  WriteLogHeaderField(header, kLogOffsetPayloadLength, count);
  BYTE* payload = header + kLogRecordHeaderSize;
  std::copy(data, data + count, payload);
  ScrambleLogPayload(payload, count, key);
  return S_OK;
}
