/*
 * Keeps one process-wide table from window handles to host links, so a manager that knows only its
 * window can reach the host. Each access takes the same lock, so windows may live on different
 * threads.
 */
#include "manager/host_link.h"

#include <map>
#include <mutex>

namespace skinui {
namespace {

struct Links {
  std::mutex lock;
  // Plain pointers that own nothing: a host must unregister its window before its link goes away.
  std::map<HWND, HostLink*> byWindow;
};

Links& AllLinks() {
  static Links links;
  return links;
}

}  // namespace

void HostLink::Register(HWND window, HostLink* link) {
  std::lock_guard hold(AllLinks().lock);
  AllLinks().byWindow[window] = link;
}

void HostLink::Unregister(HWND window) {
  std::lock_guard hold(AllLinks().lock);
  AllLinks().byWindow.erase(window);
}

HostLink* HostLink::Find(HWND window) {
  std::lock_guard hold(AllLinks().lock);
  auto found = AllLinks().byWindow.find(window);
  return found == AllLinks().byWindow.end() ? nullptr : found->second;
}

}  // namespace skinui
