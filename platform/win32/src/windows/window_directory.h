// The machine's directory of top-level windows: one file per window under
// <root>/windows, written by the owning process, read by every process. Entries whose
// process has ended are ignored and removed by whoever finds them. Window handles are
// allocated from one counter for the whole machine, so an HWND means the same window in
// every process.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "processes/host_process.h"
#include "win32/types.h"

namespace winlayer {

struct WindowEntry {
  HWND hwnd = nullptr;
  ProcessKey process;
  DWORD threadId = 0;
  bool visible = false;
  bool topmost = false;  // WS_EX_TOPMOST: above every window that is not topmost
  std::wstring className;
  std::wstring title;
};

HWND AllocateWindowHandle();
void PublishWindow(const WindowEntry& entry);
void WithdrawWindow(HWND hwnd);
// A window of a live process, or nullopt.
std::optional<WindowEntry> LookupWindow(HWND hwnd);
// Windows of live processes, the most recently created first.
std::vector<WindowEntry> ListWindows();

}  // namespace winlayer
