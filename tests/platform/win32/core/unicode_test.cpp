#include "core/unicode.h"

#include <gtest/gtest.h>

// What UTF-8 cannot hold as a character (overlong forms, surrogates, values past U+10FFFF)
// reads as U+FFFD, one per byte, like any broken sequence; characters of every length read
// as they are and survive UTF-16.
TEST(Unicode, Utf8ReaderReplacesWhatIsNoCharacter) {
  struct Case {
    const char* utf8;
    std::wstring expected;
  } cases[] = {
      {"a\xC3\xA9\xE7\xA7\x91\xF0\x9F\x98\x80", L"a\u00E9\u79D1\U0001F600"},
      {"\xF4\x8F\xBF\xBF", L"\U0010FFFF"},
      {"\xF5\xA4\xA4\xA2", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // U+110000
      {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},            // a surrogate
      {"\xC0\xAF", L"\uFFFD\uFFFD"},                      // overlong "/"
      {"\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD"},
      {"x\xE7\xA7", L"x\uFFFD\uFFFD"},                    // cut short
  };
  for (const auto& c : cases) {
    const std::wstring read = winlayer::FromUtf8(c.utf8);
    EXPECT_EQ(read, c.expected) << c.utf8;
    EXPECT_EQ(winlayer::FromUtf16Bytes(winlayer::ToUtf16Bytes(read)), read) << c.utf8;
  }
}
