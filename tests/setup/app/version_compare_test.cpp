// Version texts as the wizard reads them, and which installed versions count as newer.
#include <gtest/gtest.h>

#include "app/version_compare.h"
#include "temp_machine.h"

namespace {

// A piece whose dot is not found is 0, and the search for the next one starts again at the front
// of the text. So "2.25" gives 2, then 0 for the missing second dot, then 2 again from the front,
// and 25 as the rest. Each piece is its leading number: "v2" gives 0, "-1" wraps to 0xFFFFFFFF,
// and a number too large stops at 0x7FFFFFFF.
TEST(ParseVersion, ReadsEachPieceTheWayTheDotSearchCutsIt) {
  const struct {
    const wchar_t* text;
    std::array<DWORD, 4> parts;
  } cases[] = {
      {L"", {0, 0, 0, 0}},
      {L"3", {0, 0, 0, 3}},
      {L"2.25", {2, 0, 2, 25}},
      {L"2.25.0", {2, 25, 0, 2}},
      {L"1..2", {1, 0, 0, 1}},
      {L"2.25.0.337", {2, 25, 0, 337}},
      {L"2.25.0.338", {2, 25, 0, 338}},
      {L"3.0.0.0", {3, 0, 0, 0}},
      {L"v2.25.0.338", {0, 25, 0, 338}},
      {L"2a.25b.0c.9d", {2, 25, 0, 9}},
      {L" 2. +25.-1.3x", {2, 25, 0xFFFFFFFF, 3}},
      {L"99999999999.0.0.0", {0x7FFFFFFF, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseVersion(c.text), c.parts) << "\"" << testing::PrintToString(c.text) << "\"";
}

TEST(IsInstalledVersionHigher, OnlyAStrictlyGreaterVersionCounts) {
  const struct {
    const wchar_t* installed;
    bool higher;
  } cases[] = {
      {L"", false},           {L"3", false},          {L"2.25", false},       {L"2.26", false},
      {L"2.25.0.336", false}, {L"2.25.0.337", false}, {L"2.25.0.338", true},  {L"2.25.1.0", true},
      {L"3.0.0.0", true},     {L"10.0.0.0", true},    {L"-1.0.0.0", true},    {L"v9.0.0.0", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsInstalledVersionHigher(c.installed, L"2.25.0.337"), c.higher) << testing::PrintToString(c.installed);
}

TEST(IsOSVersionTooLow, OnlySystemsBeforeWindows7) {
  // Windows 7 is 6.1. The 10.0 row needs a numeric comparison: as text, "10" would sort before
  // "6".
  const struct {
    const char* version;
    bool tooLow;
  } cases[] = {{"5.1.2600", true}, {"6.0.6002", true}, {"6.1.7601", false}, {"6.3.9600", false}, {"10.0.19045", false}};
  for (const auto& c : cases) {
    TempMachine machine(std::string("[System]\nVersion=") + c.version + "\n");
    EXPECT_EQ(IsOSVersionTooLow(), c.tooLow) << c.version;
  }
}

}  // namespace
