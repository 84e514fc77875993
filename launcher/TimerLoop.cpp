/*
 * Ticks arrive through the creating thread's event loop and run the task inside the event handler,
 * so a slow task holds up that loop. The task must not be empty, since calling an empty
 * std::function throws.
 */
#include "TimerLoop.h"

#include <QTimerEvent>

TimerLoop::TimerLoop(std::function<void()> task) : timerId(0), task(std::move(task)) {
  timerId = startTimer(10, Qt::CoarseTimer);
}

TimerLoop::~TimerLoop() { killTimer(timerId); }

void TimerLoop::timerEvent(QTimerEvent* event) {
  if (event->timerId() == timerId) task();
}
