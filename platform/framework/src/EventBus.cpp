/*
 * Keeps subscriptions by ticket and calls the matching ones in ticket order, which is the order of
 * subscribing. Publish copies the handlers under the lock and runs them after releasing it, so a
 * handler may subscribe or publish itself.
 */
#include "EventBus.h"

#include <vector>

int EventBus::Subscribe(unsigned event, Application::EventHandler handler) {
  // 0 is never a ticket, since they count up from 1.
  if (!handler) return 0;
  std::lock_guard guard(lock_);
  int ticket = nextTicket_++;
  subscriptions_[ticket] = {event, std::move(handler), false};
  return ticket;
}

int EventBus::Hold(int ticket) {
  std::lock_guard guard(lock_);
  auto it = subscriptions_.find(ticket);
  if (it == subscriptions_.end()) return 0;
  it->second.held = true;
  return ticket;
}

void EventBus::Publish(unsigned event, const std::string& block) {
  std::vector<Application::EventHandler> handlers;
  {
    std::lock_guard guard(lock_);
    for (auto it = subscriptions_.begin(); it != subscriptions_.end();) {
      // Unheld tickets go whatever their event is.
      if (!it->second.held) {
        it = subscriptions_.erase(it);
        continue;
      }
      if (it->second.event == event) handlers.push_back(it->second.handler);
      ++it;
    }
  }
  for (auto& handler : handlers) handler(event, block.data(), static_cast<int>(block.size()));
}

void EventBus::Clear() {
  std::lock_guard guard(lock_);
  subscriptions_.clear();
}
