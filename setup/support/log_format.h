// The setup log's file format, shared by the writer and by readers of the file.
// The file is a plain sequence of records; each is a 32-byte header followed by its
// payload. All numbers are little-endian.
//
//   offset 0  signature 0xFF00EE22     offset 16 reserved, 12 zero bytes
//   offset 4  reserved 0               offset 28 payload length n (at least 1)
//   offset 8  record type (0, 3)       offset 32 payload, scrambled
//   offset 12 key (tick count when the record was built)
//
// Scrambling: every 4-byte word of the payload that is followed by at least one more
// payload byte (word at i with i + 4 < n) is XORed with the key; the last 1 to 4 bytes
// are stored as they are. Type 0 payloads are ANSI code-page text, type 3 payloads
// (size-reset markers) UTF-16LE text; neither has a terminating zero.
#pragma once

#include "win32/api.h"

inline constexpr DWORD kLogRecordSignature = 0xFF00EE22;
inline constexpr DWORD kLogRecordHeaderSize = 32;
inline constexpr DWORD kLogRecordText = 0;
inline constexpr DWORD kLogRecordResetMarker = 3;

inline constexpr DWORD kLogOffsetSignature = 0;
inline constexpr DWORD kLogOffsetType = 8;
inline constexpr DWORD kLogOffsetKey = 12;
inline constexpr DWORD kLogOffsetPayloadLength = 28;

// Scrambles (or, being its own inverse, unscrambles) a payload of n bytes in place.
void ScrambleLogPayload(BYTE* payload, DWORD n, DWORD key);

// Little-endian field access on a record header.
DWORD ReadLogHeaderField(const BYTE* header, DWORD offset);
void WriteLogHeaderField(BYTE* header, DWORD offset, DWORD value);
