// The winlayer tool's "windows" and "post" commands.
#include <gtest/gtest.h>
#include <unistd.h>

#include "child_process.h"
#include "temp_machine.h"
#include "win32/api.h"

#ifdef WINLAYER_TOOL
namespace {

// Runs the command-line tool as a child process against a window of this process and checks its
// exit code, its printed lines and the messages it leaves in the queue. Output is read to its end
// before the exit code is collected. The tool finishes before the queue is read, so posting must
// not depend on the window's thread answering.
std::vector<std::string> RunTool(const std::vector<std::string>& arguments, int* status) {
  std::vector<std::string> argv{WINLAYER_TOOL};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  auto tool = ChildProcess::Start(argv);
  std::vector<std::string> lines;
  while (auto line = tool->ReadLine()) lines.push_back(*line);
  *status = tool->Wait();
  return lines;
}

LRESULT CALLBACK Quiet(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(WinlayerTool, ListsWindowsAndPostsRegisteredMessages) {
  TempMachine machine;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = Quiet;
  windowClass.lpszClassName = L"ToolTarget";
  RegisterClassExW(&windowClass);
  HWND hwnd = CreateWindowExW(0, L"ToolTarget", L"Corvexa_Update_MainWindow", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr);
  int status = 0;
  auto listed = RunTool({"windows"}, &status);
  EXPECT_EQ(status, 0);
  // The window is described in the second line, so with one window open the listing has exactly
  // two.
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_NE(listed[1].find("ToolTarget"), std::string::npos);
  EXPECT_NE(listed[1].find("\"Corvexa_Update_MainWindow\""), std::string::npos);
  EXPECT_NE(listed[1].find(std::to_string(getpid())), std::string::npos);

  RunTool({"post", "Corvexa_Update_MainWindow", "Corvexa{B94E0F31-62A7-4C8D-A5E2-19D7F3C06B84}", "1", "0"}, &status);
  EXPECT_EQ(status, 0);
  MSG msg;
  // The posted message has waited in the queue since the tool ended, so this returns without
  // blocking.
  ASSERT_EQ(GetMessageW(&msg, hwnd, 0, 0), TRUE);
  EXPECT_EQ(msg.message, RegisterWindowMessageW(L"Corvexa{B94E0F31-62A7-4C8D-A5E2-19D7F3C06B84}"));
  EXPECT_EQ(msg.wParam, 1u);

  RunTool({"type", "Corvexa_Update_MainWindow", "D:\\科"}, &status);
  EXPECT_EQ(status, 0);
  std::wstring typed;
  // The text arrives as one WM_CHAR per character, not per UTF-8 byte: D, the colon, the backslash
  // and one Chinese character make four. The limit of 4 keeps GetMessageW from blocking on an
  // empty queue afterwards.
  for (int i = 0; i < 4 && GetMessageW(&msg, hwnd, 0, 0) == TRUE; ++i) {
    EXPECT_EQ(msg.message, UINT(WM_CHAR));
    typed += static_cast<wchar_t>(msg.wParam);
  }
  EXPECT_EQ(typed, L"D:\\科");

  RunTool({"post", "No Such Window", "Anything", "0", "0"}, &status);
  // A title that matches no window is reported through exit code 1, for both commands.
  EXPECT_EQ(status, 1);
  RunTool({"type", "No Such Window", "x"}, &status);
  EXPECT_EQ(status, 1);
  DestroyWindow(hwnd);
  UnregisterClassW(L"ToolTarget", nullptr);
}

}  // namespace
#endif
