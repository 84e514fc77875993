// Resources embedded in this test program, written to files and read in place.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/resource_helpers.h"
#include "temp_machine.h"
#include "win32/api.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line ends unchanged. A file that can't be opened gives an empty string, which
// then fails the comparison with kPayload.
std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::string kPayload = "Bytes of a resource embedded in the test program.\n";

TEST(ResourceHelpers, ExtractsAResourceIntoNewFolders) {
  TempMachine machine;
  HMODULE self = GetModuleHandleW(nullptr);
  // The type name is in capitals here and in mixed case in the next test, yet both find resource
  // 140: the match ignores letter case.
  ASSERT_TRUE(ExtractResourceToFile(L"C:\\out\\deep\\payload.bin", self, 140, L"SUPPORTDATA"));
  EXPECT_EQ(FileText(machine.drive_c() / "out" / "deep" / "payload.bin"), kPayload);

  // With no resource 141 the call has to fail before it makes the target's folder, so nothing is
  // left behind.
  EXPECT_FALSE(ExtractResourceToFile(L"C:\\missing\\payload.bin", self, 141, L"SupportData"));
  EXPECT_FALSE(fs::exists(machine.drive_c() / "missing"));
}

TEST(ResourceHelpers, LoadResourceDataGivesTheBytesAndSize) {
  DWORD size = 0;
  const auto* data = static_cast<const char*>(LoadResourceData(GetModuleHandleW(nullptr), 140, L"SupportData", &size));
  ASSERT_NE(data, nullptr);
  // The length comes from the returned size, not from a search for a closing zero.
  EXPECT_EQ(std::string(data, size), kPayload);
  EXPECT_EQ(LoadResourceData(GetModuleHandleW(nullptr), 140, L"OtherType", &size), nullptr);
}

}  // namespace
