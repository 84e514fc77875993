// BSTR layout and VARIANT ownership.
#include <gtest/gtest.h>

#include <cstring>

#include "win32/api.h"

namespace {

// A BSTR points at its first character and the four-byte length lies just before it. memcpy reads
// it without casting to a DWORD pointer.
DWORD Prefix(BSTR text) {
  DWORD prefix;
  std::memcpy(&prefix, reinterpret_cast<const char*>(text) - sizeof(DWORD), sizeof prefix);
  return prefix;
}

TEST(Bstr, LengthPrefixCountsBytesWithoutTerminator) {
  // The zero in the middle shows that the length comes from the count passed in, not from a search
  // for the terminator.
  const OLECHAR embedded[] = {L'a', 0, L'b'};
  struct Case {
    BSTR text;
    UINT characters;
  } cases[] = {
      {SysAllocString(L"Corvexa"), 7},
      {SysAllocString(L""), 0},
      {SysAllocStringLen(embedded, 3), 3},
      {SysAllocStringLen(L"abcdef", 2), 2},
      {SysAllocStringLen(nullptr, 5), 5},
  };
  // Each case owns its string, which is freed at the end of its round.
  for (const auto& c : cases) {
    ASSERT_NE(c.text, nullptr);
    EXPECT_EQ(SysStringLen(c.text), c.characters);
    EXPECT_EQ(SysStringByteLen(c.text), c.characters * sizeof(OLECHAR));
    EXPECT_EQ(Prefix(c.text), c.characters * sizeof(OLECHAR));
    // The terminator follows the counted characters and is in neither length. A null source with a
    // count of 5 gets one too.
    EXPECT_EQ(c.text[c.characters], L'\0');
    SysFreeString(c.text);
  }
  BSTR cut = SysAllocStringLen(L"abcdef", 2);
  EXPECT_STREQ(cut, L"ab");
  SysFreeString(cut);
}

TEST(Bstr, NullIsTheEmptyString) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  SysFreeString(nullptr);
}

TEST(Bstr, ByteLengthAndReallocation) {
  // A byte string need not fill whole characters: the length stays 3 and is not rounded.
  BSTR odd = SysAllocStringByteLen("abc", 3);
  EXPECT_EQ(SysStringByteLen(odd), 3u);
  // Four bytes are compared so that the literal's closing zero is included.
  EXPECT_EQ(std::memcmp(odd, "abc", 4), 0);  // terminated after the bytes
  // The call replaces the pointer through its address, so just the new string is left to free.
  EXPECT_TRUE(SysReAllocString(&odd, L"longer text"));
  EXPECT_STREQ(odd, L"longer text");
  SysFreeString(odd);
}

// Release counts but does not delete, so the object can live on the stack and its count can still
// be read at 0.
struct CountingObject : IUnknown {
  int references = 1;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
};

TEST(Variant, ClearFreesWhatItOwns) {
  CountingObject object;
  VARIANT value;
  VariantInit(&value);
  EXPECT_EQ(value.vt, VT_EMPTY);
  value.vt = VT_UNKNOWN;
  // No AddRef here: the variant takes over the object's first reference, and clearing it brings
  // the count from 1 to 0.
  value.punkVal = &object;
  EXPECT_EQ(VariantClear(&value), S_OK);
  EXPECT_EQ(object.references, 0);
  EXPECT_EQ(value.vt, VT_EMPTY);

  value.vt = VT_BOOL;
  value.boolVal = VARIANT_TRUE;
  EXPECT_EQ(VariantClear(&value), S_OK);
  EXPECT_EQ(VARIANT_TRUE, -1);
  EXPECT_EQ(VARIANT_FALSE, 0);

  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(L"freed by VariantClear");
  // The variant owned the string, so calling SysFreeString on it as well would free it twice.
  EXPECT_EQ(VariantClear(&value), S_OK);
}

}  // namespace
