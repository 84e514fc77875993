// Catching the process's crashes (fatal signals, or unhandled exceptions on Windows). The
// handler writes the dump on the crashed thread, hands its path to the callback thread and
// waits (at most 10 s) for the callback to finish; then the crash ends the process as it
// would have without the handler. A second crash while one is being handled ends the
// process at once.
#pragma once

#include <functional>
#include <string>

struct CrashTarget {
  std::string name;
  std::string folder;  // UTF-8
  std::function<void(const wchar_t*, void*)> callback;
  void* context = nullptr;
};

// Starts the callback thread and loads what writing a dump needs (on POSIX hosts, also gives
// the calling thread an alternate signal stack).
void PrepareCrashCatcher();
// Installs the handlers for target (kept for the rest of the process).
void CatchCrashes(CrashTarget target);
// Gives crashes back their default handling.
void ReleaseCrashCatcher();
