// Wide formatting with Windows' rules and the C runtime's buffer rules.
#include <gtest/gtest.h>

#include <string>

#include "temp_machine.h"
#include "win32/api.h"

namespace {

// Checks wide and narrow formatting against Windows' conversion rules and the C runtime's limits
// on buffers. The first test compares a table of expected and actual strings, made through a
// variadic wrapper. The later tests call the bounded functions directly on small buffers and check
// both the return value and the text left behind. They reuse one buffer from step to step, so an
// append works on what the call before it stored.
struct FormatCase {
  std::wstring expected;
  std::wstring actual;
};

// A negative result, which _TRUNCATE gives when the text does not fit in 512 characters, becomes
// the marker "<cut>", so a shortened string cannot pass for a match.
std::wstring Format(const wchar_t* format, ...) {
  wchar_t buffer[512];
  va_list args;
  va_start(args, format);
  int n = _vsnwprintf_s(buffer, 512, _TRUNCATE, format, args);
  va_end(args);
  return n < 0 ? L"<cut>" : buffer;
}

TEST(Formatting, WindowsConversionRules) {
  TempMachine machine;
  const wchar_t* wide = L"wide";
  const char* narrow = "narrow";
  void* pointer = reinterpret_cast<void*>(0x12AB);
  // Negative arguments show the 32-bit wrap: -5 under %u is 4294967296 - 5 = 4294967291. For %*.*s
  // the arguments 5 and 2 are width and precision, so "xyz" is cut to "xy" and padded to five.
  for (const auto& c : {FormatCase{L"wide|narrow|narrow|wide", Format(L"%s|%S|%hs|%ls", wide, narrow, narrow, wide)},
                        FormatCase{L"x|y", Format(L"%c|%C", L'x', 'y')},
                        FormatCase{L"-5|4294967291|fffffffb|FFFFFFFB", Format(L"%d|%u|%x|%X", -5, -5, -5, -5)},
                        FormatCase{L"-5|-5", Format(L"%ld|%li", -5L, -5L)},
                        FormatCase{L"-9000000000|9000000000", Format(L"%I64d|%lld", -9000000000LL, 9000000000LL)},
                        FormatCase{L"[  ab][ab  ][0042][+7]", Format(L"[%4s][%-4s][%04d][%+d]", L"ab", L"ab", 42, 7)},
                        FormatCase{L"[   xy]", Format(L"[%*.*s]", 5, 2, L"xyz")},
                        FormatCase{L"00000000000012AB", Format(L"%p", pointer)},
                        FormatCase{L"100% (null)", Format(L"100%% %s", static_cast<const wchar_t*>(nullptr))},
                        FormatCase{L"3.14", Format(L"%.2f", 3.14159)},
                        FormatCase{L"科维萨 2.25.0.337", Format(L"%s %s", L"科维萨", L"2.25.0.337")}})
    EXPECT_EQ(c.actual, c.expected);
}

TEST(Formatting, BufferRulesOfEachFunction) {
  TempMachine machine;
  wchar_t small[6];
  EXPECT_EQ(_snwprintf_s(small, _TRUNCATE, L"%s", L"abcdefgh"), -1);
  EXPECT_STREQ(small, L"abcde") << "_TRUNCATE cuts and returns -1";
  // The count of 3 is below the buffer size, so the text is cut there and kept, although the
  // result is still -1.
  EXPECT_EQ(_snwprintf_s(small, 6, 3, L"%s", L"abcdefgh"), -1);
  EXPECT_STREQ(small, L"abc");
  EXPECT_EQ(swprintf_s(small, L"%d", 12345), 5);
  // Five digits and the terminator fill the six places exactly; a sixth digit no longer fits.
  EXPECT_EQ(swprintf_s(small, L"%d", 123456), -1);
  EXPECT_STREQ(small, L"") << "too long: an empty buffer";
  EXPECT_EQ(StringCchPrintfW(small, 6, L"%s", L"abcdefgh"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_STREQ(small, L"abcde");
  EXPECT_EQ(StringCchCopyW(small, 6, L"abc"), S_OK);
  // "abc" and the terminator leave room for two more characters, so only "de" is added.
  EXPECT_EQ(StringCchCatW(small, 6, L"def"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_STREQ(small, L"abcde");
  wchar_t big[2048];
  std::wstring longText(3000, L'x');
  EXPECT_EQ(wsprintfW(big, L"%s", longText.c_str()), 1023) << "wsprintfW stops at 1024 characters";
  EXPECT_EQ(_scwprintf(L"%s-%d", L"ab", 10), 5);
  char narrow[16];
  // In a narrow format the meanings swap: %s takes char text and %S takes wide text.
  EXPECT_EQ(sprintf_s(narrow, "%s|%S", "a", L"b"), 3);
  EXPECT_STREQ(narrow, "a|b");
}

TEST(Formatting, RuntimeStringExtras) {
  EXPECT_EQ(_wcsicmp(L"Corvexa", L"CORVEXA"), 0);
  EXPECT_LT(_wcsicmp(L"a", L"B"), 0);
  EXPECT_EQ(_wcsnicmp(L"abcX", L"ABCy", 3), 0);
  wchar_t buffer[8];
  EXPECT_EQ(wcscpy_s(buffer, L"1234567"), 0);
  // Eight characters need nine places with the terminator, and the failure empties the buffer.
  EXPECT_EQ(wcscpy_s(buffer, L"12345678"), ERANGE);
  EXPECT_STREQ(buffer, L"");
  EXPECT_EQ(wcscpy_s(buffer, L"ab"), 0);
  EXPECT_EQ(wcscat_s(buffer, L"cd"), 0);
  EXPECT_STREQ(buffer, L"abcd");
  EXPECT_EQ(wcsncpy_s(buffer, L"abcdefghij", _TRUNCATE), STRUNCATE);
  EXPECT_STREQ(buffer, L"abcdefg");
  EXPECT_EQ(_wtoi(L"  -42xyz"), -42);
  EXPECT_EQ(_wtol(L"99999999999"), 2147483647) << "long is 32 bits on Windows";
  EXPECT_EQ(_itow_s(-255, buffer, 10), 0);
  EXPECT_STREQ(buffer, L"-255");
  EXPECT_EQ(_itow_s(255, buffer, 16), 0);
  EXPECT_STREQ(buffer, L"ff");
  // Nine digits do not fit in eight places.
  EXPECT_EQ(_itow_s(123456789, buffer, 10), ERANGE);
  wcscpy_s(buffer, L"MiXeD");
  EXPECT_EQ(_wcslwr_s(buffer), 0);
  EXPECT_STREQ(buffer, L"mixed");
}

}  // namespace
