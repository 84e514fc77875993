// Catching the fatal signals. The handler writes the dump on the crashed thread, hands its
// path to the callback thread and waits (at most 10 s) for the callback to finish; then the
// default action of the signal ends the process. A second fault while one is being handled
// ends the process at once.
#pragma once

#include <functional>
#include <string>

struct CrashTarget {
  std::string name;
  std::string folder;
  std::function<void(const wchar_t*, void*)> callback;
  void* context = nullptr;
};

// Starts the callback thread and gives the calling thread an alternate signal stack.
void PrepareFatalSignals();
// Installs the handlers for target (kept for the rest of the process).
void CatchFatalSignals(CrashTarget target);
// Gives the signals back their default action.
void ReleaseFatalSignals();
