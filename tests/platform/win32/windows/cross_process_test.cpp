// Windows found and posted to across real processes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <mutex>
#include <vector>

#include "child_process.h"
#include "core/unicode.h"
#include "temp_machine.h"
#include "win32/api.h"

namespace {

// Starts a helper process and checks that windows can be found and posted to across the process
// border in both directions. In the first two tests the helper owns the window and prints its
// handle as its first line; parsing that line also synchronises the two sides, because the helper
// prints it after creating the window. The third test swaps the roles: this process owns the
// window and pumps its queue while the helper looks it up by title and posts to it.
HWND HwndOf(const std::optional<std::string>& line) {
  if (!line || line->rfind("hwnd ", 0) != 0) return nullptr;
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::stoul(line->substr(5))));
}

TEST(CrossProcessWindows, FoundByTitleAndPostedToInOrder) {
  TempMachine machine;
  auto owner = ChildProcess::Start({WINDOWS_HELPER, "own", "Corvexa_Update_MainWindow"});
  HWND hwnd = HwndOf(owner->ReadLine());
  ASSERT_NE(hwnd, nullptr);

  EXPECT_EQ(FindWindowW(nullptr, L"corvexa_update_mainwindow"), hwnd);  // titles compare without case
  EXPECT_EQ(FindWindowW(L"HelperWindow", L"Corvexa_Update_MainWindow"), hwnd);
  EXPECT_EQ(FindWindowW(L"OtherClass", L"Corvexa_Update_MainWindow"), nullptr);
  EXPECT_TRUE(IsWindow(hwnd));
  DWORD pid = 0;
  EXPECT_NE(GetWindowThreadProcessId(hwnd, &pid), 0u);
  EXPECT_EQ(pid, static_cast<DWORD>(owner->Pid()));
  wchar_t title[64];
  // The returned count leaves out the terminator: the title has 25 characters, well within the 64
  // of the buffer.
  EXPECT_EQ(GetWindowTextW(hwnd, title, 64), 25);
  EXPECT_STREQ(title, L"Corvexa_Update_MainWindow");
  EXPECT_EQ(SendMessageW(hwnd, WM_USER, 0, 0), 0);  // no sending into another process
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  UINT result = RegisterWindowMessageW(L"Corvexa{B94E0F31-62A7-4C8D-A5E2-19D7F3C06B84}");
  // The negative lParam shows that the sign survives the trip: for i = 299 the helper has to print
  // 299 and then -299.
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(PostMessageW(hwnd, result, static_cast<WPARAM>(i), -i));
  // WM_CLOSE has to come last, since the helper's procedure answers it by ending its message loop;
  // anything queued behind it would not be printed.
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  for (int i = 0; i < 300; ++i)
    ASSERT_EQ(owner->ReadLine(), "msg " + std::to_string(result) + " " + std::to_string(i) + " " + std::to_string(-i));
  // The helper destroys its window before it exits, so waiting here makes the checks below see the
  // finished state.
  EXPECT_EQ(owner->Wait(), 0);

  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(FindWindowW(nullptr, L"Corvexa_Update_MainWindow"), nullptr);
  EXPECT_FALSE(PostMessageW(hwnd, result, 1, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST(CrossProcessWindows, WindowsOfAKilledProcessAreGone) {
  TempMachine machine;
  auto owner = ChildProcess::Start({WINDOWS_HELPER, "own", "Doomed"});
  HWND hwnd = HwndOf(owner->ReadLine());
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(FindWindowW(nullptr, L"Doomed"), hwnd);
  // A killed helper does not get to its own DestroyWindow call, so the calls below have to notice
  // by themselves that the owner is dead. Waiting first makes sure it really has ended.
  owner->Kill();
  owner->Wait();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(FindWindowW(nullptr, L"Doomed"), nullptr);
  EXPECT_FALSE(PostMessageW(hwnd, WM_USER, 0, 0));
  int entries = 0;  // the dead process's entry was cleaned away by the lookups
  for (const auto& file : std::filesystem::directory_iterator(machine.root() / "windows"))
    entries += file.path().extension() == ".window";
  EXPECT_EQ(entries, 0);
}

std::mutex g_lock;
std::vector<std::pair<WPARAM, LPARAM>> g_received;
// Zero until the window exists, so its creation messages do not match and go on to DefWindowProcW.
UINT g_expected = 0;

// WM_CLOSE ends the message loop here instead of reaching DefWindowProcW, whose default is to
// destroy the window; the test destroys it itself after the checks.
LRESULT CALLBACK Collect(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == g_expected) {
    std::lock_guard guard(g_lock);
    g_received.emplace_back(wParam, lParam);
    return 0;
  }
  if (message == WM_CLOSE) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(CrossProcessWindows, ThisProcessReceivesFromAnother) {
  TempMachine machine;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = Collect;
  windowClass.lpszClassName = L"CollectWindow";
  RegisterClassExW(&windowClass);
  std::wstring title = L"Receiver " + std::to_wstring(getpid());
  HWND hwnd = CreateWindowExW(0, L"CollectWindow", title.c_str(), 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  g_received.clear();
  // Registered names compare without case, so this yields the same number as the helper's "install
  // result". With two different numbers Collect would store nothing.
  g_expected = RegisterWindowMessageW(L"Install Result");
  auto sender = ChildProcess::Start({WINDOWS_HELPER, "post", winlayer::ToUtf8(title), "install result", "500"});
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  EXPECT_EQ(sender->ReadLine(), "posted");
  // The helper posts WM_CLOSE after its 500 messages, so once the loop has ended they have all
  // been dispatched.
  ASSERT_EQ(g_received.size(), 500u);
  for (size_t i = 0; i < g_received.size(); ++i) {
    EXPECT_EQ(g_received[i].first, i);
    // Entry 7, for example, must be the pair 7 and 70; a lost or reordered message would shift the
    // pairs.
    EXPECT_EQ(g_received[i].second, static_cast<LPARAM>(i * 10));
  }
  DestroyWindow(hwnd);
  UnregisterClassW(L"CollectWindow", nullptr);
}

}  // namespace
