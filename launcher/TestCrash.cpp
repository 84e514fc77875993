/*
 * Runs a deliberate crash under control of the configuration store. Arming reads the switch and
 * starts or stops the timer; each tick reads the counter afresh and, while it is positive, lowers
 * it and crashes. Ticks need a running event loop in the thread that armed the test.
 */
#include "TestCrash.h"

#include <QTimerEvent>

#include "ConfigStore.h"
#include "framework/Application.h"

namespace Test {

TestCrash* TestCrash::instance() {
  static TestCrash testCrash;
  return &testCrash;
}

void TestCrash::arm(const std::string& name) {
  ConfigStore store = ConfigStore::of(Application::App(), 0);
  store.reopen();
  if (store.getInt("TestCrash", name.c_str(), 0) != 0) {
    timerId = startTimer(1000, Qt::CoarseTimer);
    // Set after the timer starts but still before the first tick, which the event loop delivers
    // later.
    this->name = name;
  } else if (timerId > 0) {
    killTimer(timerId);
    timerId = 0;
  }
}

void TestCrash::timerEvent(QTimerEvent* event) {
  if (event->timerId() != timerId) return;
  ConfigStore store = ConfigStore::of(Application::App(), 0);
  store.reopen();
  const int64_t remaining = store.getInt("TestCrashCrash", name.c_str(), 0);
  if (remaining > 0) {
    // Stored before the fault, so that the next run sees the lower count: 3 allows three crashes,
    // leaving 2, 1 and 0.
    store.setInt("TestCrashCrash", name.c_str(), remaining - 1);
    // volatile keeps the compiler from working out or dropping the division.
    volatile int dividend = 1;
    volatile int divisor = 0;
    volatile int quotient = dividend / divisor;  // the fault ends the process
    (void)quotient;
    return;
  }
  // Only a negative counter is written back as 0; a counter already at 0 causes no write.
  if (store.getInt("TestCrashCrash", name.c_str(), 0) != 0) store.setInt("TestCrashCrash", name.c_str(), 0);
}

}  // namespace Test
