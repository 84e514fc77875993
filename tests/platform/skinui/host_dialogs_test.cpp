// Without a display the toolkit's dialog presenter leaves message boxes and the folder
// dialog to the layer's scripted answers, which are recorded as usual.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "temp_machine.h"
#include "win32/api.h"

namespace {

TEST(HostDialogs, HeadlessRunsKeepTheScriptedAnswers) {
  ASSERT_STREQ(std::getenv("QT_QPA_PLATFORM"), "offscreen");
  TempMachine machine;
  std::ofstream(machine.root() / "answers.txt") << "IDNO\n";
  EXPECT_EQ(::MessageBoxW(nullptr, L"继续安装吗？", L"提示", MB_YESNO), IDNO);
  EXPECT_EQ(::MessageBoxW(nullptr, L"second", L"tip", MB_OK), IDOK);  // no answer left: the default
  std::ifstream log(machine.root() / "dialogs.log");
  std::string text(std::istreambuf_iterator<char>(log), {});
  EXPECT_NE(text.find("继续安装吗？"), std::string::npos);
  EXPECT_NE(text.find("second"), std::string::npos);
}

}  // namespace
