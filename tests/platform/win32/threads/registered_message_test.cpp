// RegisterWindowMessageW: one number per name for the whole machine.
#include <gtest/gtest.h>

#include "child_process.h"
#include "temp_machine.h"
#include "win32/api.h"

namespace {

// Checks that a message name gives the same number in different processes. The helper process
// registers a name and prints its number, which is compared as text with the number this process
// gets for the name in other letter case. Both orders are tried, with the child first and with
// this process first.
std::string RegisterInChild(const std::string& name) {
  auto child = ChildProcess::Start({THREADS_HELPER, "register", name});
  auto line = child->ReadLine();
  child->Wait();
  return line.value_or("");
}

TEST(RegisteredMessages, SameNumberInEveryProcessNamesCompareWithoutCase) {
  TempMachine machine;
  std::string childFirst = RegisterInChild("Corvexa{B94E0F31}");
  UINT update = RegisterWindowMessageW(L"corvexa{b94e0f31}");
  EXPECT_EQ(std::to_string(update), childFirst);
  // Windows gives registered messages the range 0xC000 to 0xFFFF, above WM_USER and WM_APP.
  EXPECT_GE(update, 0xC000u);
  EXPECT_LE(update, 0xFFFFu);

  UINT sync = RegisterWindowMessageW(L"CMessageThread_SYNC_MESSAGE_CALL");
  EXPECT_NE(sync, update);
  EXPECT_GE(sync, 0xC000u);
  EXPECT_EQ(RegisterInChild("CMESSAGETHREAD_SYNC_MESSAGE_CALL"), std::to_string(sync));
  EXPECT_EQ(RegisterWindowMessageW(L"Corvexa{B94E0F31}"), update);
}

TEST(RegisteredMessages, EmptyNameFails) {
  TempMachine machine;
  EXPECT_EQ(RegisterWindowMessageW(L""), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
