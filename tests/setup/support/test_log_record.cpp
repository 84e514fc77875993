// The record format: header fields and the scrambling boundaries, checked byte by byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/log_format.h"
#include "support/log_record.h"
#include "support/log_text.h"

namespace {

uint32_t Le32(const std::vector<BYTE>& bytes, size_t at) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
         uint32_t(bytes[at + 3]) << 24;
}

TEST(LogRecord, HeaderAndScramblingForEveryPayloadLengthAroundTheWordBoundaries) {
  for (DWORD n : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 12u, 13u, 64u}) {
    SCOPED_TRACE("payload length " + std::to_string(n));
    std::vector<BYTE> payload(n);
    for (DWORD i = 0; i < n; ++i) payload[i] = BYTE(0x30 + i);
    std::vector<BYTE> record;
    ASSERT_EQ(BuildLogRecord(payload.data(), n, record), S_OK);
    ASSERT_EQ(record.size(), 32u + n);

    EXPECT_EQ(std::vector<BYTE>(record.begin(), record.begin() + 4), (std::vector<BYTE>{0x22, 0xEE, 0x00, 0xFF}));
    EXPECT_EQ(Le32(record, 4), 0u);
    EXPECT_EQ(Le32(record, 8), 0u);  // type 0
    const uint32_t key = Le32(record, 12);
    for (size_t i = 16; i < 28; ++i) EXPECT_EQ(record[i], 0) << "reserved byte " << i;
    EXPECT_EQ(Le32(record, 28), n);

    // Words followed by at least one more byte are XORed with the key; the last 1..4 bytes
    // are plain.
    const DWORD scrambledBytes = n > 4 ? ((n - 1) / 4) * 4 : 0;
    for (DWORD i = 0; i < n; ++i) {
      const BYTE keyByte = i < scrambledBytes ? BYTE(key >> (8 * (i % 4))) : 0;
      EXPECT_EQ(record[32 + i], BYTE(payload[i] ^ keyByte)) << "payload byte " << i;
    }
  }
}

TEST(LogRecord, RefusesEmptyOrMissingData) {
  std::vector<BYTE> record;
  const BYTE byte = 'x';
  EXPECT_EQ(BuildLogRecord(nullptr, 4, record), E_INVALIDARG);
  EXPECT_EQ(BuildLogRecord(&byte, 0, record), E_INVALIDARG);
}

TEST(LogText, CutsAndEncodesInUtf16Units) {
  // U+1F600 takes two UTF-16 units: it is dropped whole when only one unit is left.
  std::wstring text = L"ab\U0001F600c";
  EXPECT_EQ(Utf16Length(text.c_str()), 5u);
  EXPECT_EQ(CutToUtf16Units(text.data(), 3), 2u);
  EXPECT_EQ(std::wstring(text.c_str()), L"ab");

  text = L"ab\U0001F600c";
  EXPECT_EQ(CutToUtf16Units(text.data(), 4), 3u);
  EXPECT_EQ(Utf16LeBytes(L"A\u79D1\U0001F600"),
            (std::vector<BYTE>{0x41, 0x00, 0xD1, 0x79, 0x3D, 0xD8, 0x00, 0xDE}));
}

}  // namespace
