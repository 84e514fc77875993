// Subscriptions to framework events. A handler runs on the thread that publishes the event.
// Subscribe gives a ticket; Hold keeps the subscription until the framework ends (a ticket
// that nobody holds is dropped at the next Publish, like a subscription object released by
// its owner).
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "framework/Interfaces.h"

class EventBus final : public Application::ISubscriptions {
 public:
  int Subscribe(unsigned event, Application::EventHandler handler);
  int Hold(int ticket) override;
  void Publish(unsigned event, const std::string& block);
  void Clear();

 private:
  struct Subscription {
    unsigned event;
    Application::EventHandler handler;
    bool held;
  };
  std::mutex lock_;
  int nextTicket_ = 1;
  std::map<int, Subscription> subscriptions_;
};
