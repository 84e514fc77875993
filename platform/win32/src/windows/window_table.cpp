/*
 * Maps handles to the windows of this process under one mutex. Lookups hand out shared pointers,
 * so a window removed by one thread lives on until its last user lets go.
 */
#include "windows/window_table.h"

#include <mutex>
#include <unordered_map>

namespace winlayer {
namespace {

struct WindowTable {
  std::mutex lock;
  std::unordered_map<HWND, std::shared_ptr<Window>> windows;
};

WindowTable& Table() {
  static auto* table = new WindowTable;  // outlives static destructors
  return *table;
}

}  // namespace

std::shared_ptr<Window> FindLocalWindow(HWND hwnd) {
  auto& table = Table();
  std::lock_guard guard(table.lock);
  auto it = table.windows.find(hwnd);
  return it == table.windows.end() ? nullptr : it->second;
}

void AddLocalWindow(std::shared_ptr<Window> window) {
  auto& table = Table();
  std::lock_guard guard(table.lock);
  // std::move is only a cast; the pointer is emptied by the assignment itself, after Handle() has
  // been read.
  table.windows[window->Handle()] = std::move(window);
}

std::shared_ptr<Window> RemoveLocalWindow(HWND hwnd) {
  auto& table = Table();
  std::lock_guard guard(table.lock);
  auto it = table.windows.find(hwnd);
  if (it == table.windows.end()) return nullptr;
  // Moved out before the erase, so the object is not destroyed while the table is locked.
  auto window = std::move(it->second);
  table.windows.erase(it);
  return window;
}

// Returns a snapshot, which lets the caller remove windows while walking through it.
std::vector<std::shared_ptr<Window>> LocalWindowsOfThread(DWORD threadId) {
  auto& table = Table();
  std::lock_guard guard(table.lock);
  std::vector<std::shared_ptr<Window>> result;
  for (auto& [hwnd, window] : table.windows)
    if (window->ThreadId() == threadId) result.push_back(window);
  return result;
}

}  // namespace winlayer
