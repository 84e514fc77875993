#include "support/log_format.h"

DWORD ReadLogHeaderField(const BYTE* header, DWORD offset) {
  const BYTE* p = header + offset;
  return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}

void WriteLogHeaderField(BYTE* header, DWORD offset, DWORD value) {
  BYTE* p = header + offset;
  p[0] = BYTE(value);
  p[1] = BYTE(value >> 8);
  p[2] = BYTE(value >> 16);
  p[3] = BYTE(value >> 24);
}

void ScrambleLogPayload(BYTE* payload, DWORD n, DWORD key) {
  // Words are little-endian, so XOR byte by byte with the key's bytes in that order.
  for (DWORD i = 0; i + 4 < n; i += 4) {
    payload[i] ^= BYTE(key);
    payload[i + 1] ^= BYTE(key >> 8);
    payload[i + 2] ^= BYTE(key >> 16);
    payload[i + 3] ^= BYTE(key >> 24);
  }
}
