/*
 * The Windows counterpart uses an unhandled-exception filter and two events. The filter writes the
 * minidump on the crashed thread, signals the request event and waits for the reply, while a
 * separate thread runs the callback in between. An abort() is rerouted into the same filter by
 * raising an exception from its signal handler.
 */
#include <signal.h>

#include <atomic>
#include <string>

#include "CrashCatcher.h"
#include "MiniDump_win.h"
#include "win32/api.h"

namespace {

constexpr DWORD kCallbackWaitMs = 10000;
// An abort() is turned into this exception so that it is caught like any other crash.
constexpr DWORD kAbortException = 0xE0000003;

CrashTarget* g_target = nullptr;
// Written by the filter before it sets the request event and read by the callback thread after it,
// so the event orders the two.
std::wstring g_dumpPath;
// Both events reset themselves, so each signal releases one wait.
HANDLE g_request = nullptr;
HANDLE g_reply = nullptr;
std::atomic<bool> g_handling{false};
LPTOP_LEVEL_EXCEPTION_FILTER g_previous = nullptr;
bool g_installed = false;

DWORD WINAPI CallbackLoop(void*) {
  while (WaitForSingleObject(g_request, INFINITE) == WAIT_OBJECT_0) {
    if (g_target && g_target->callback) g_target->callback(g_dumpPath.c_str(), g_target->context);
    // Signalled even without a callback, so that the crashed thread does not wait out its time
    // limit.
    SetEvent(g_reply);
  }
  return 0;
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* exception) {
  // The flag is taken first, so a second crash skips both dump and callback. The event is tested
  // last: without it the dump is still written, only the callback is left out.
  if (!g_handling.exchange(true) && g_target &&
      WriteMiniDump(g_target->folder, g_target->name, exception, g_dumpPath) && g_request) {
    SetEvent(g_request);
    WaitForSingleObject(g_reply, kCallbackWaitMs);
  }
  // The process ends with the exception's code, as without a handler.
  return EXCEPTION_EXECUTE_HANDLER;
}

// Non-continuable, because abort() must not carry on after the handler.
void OnAbort(int) { RaiseException(kAbortException, EXCEPTION_NONCONTINUABLE, 0, nullptr); }

}  // namespace

void PrepareCrashCatcher() {
  // A created request event marks the preparation as done.
  if (g_request) return;
  PrepareMiniDump();
  g_request = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  g_reply = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE thread = g_request && g_reply ? CreateThread(nullptr, 0, CallbackLoop, nullptr, 0, nullptr) : nullptr;
  if (thread) CloseHandle(thread);  // runs for the rest of the process, like the handler
}

void CatchCrashes(CrashTarget target) {
  PrepareCrashCatcher();
  delete g_target;
  // The filter reads name and folder from this copy, so it is in place before the filter is set.
  g_target = new CrashTarget(std::move(target));
  HoldDumpFolder(g_target->folder);
  LPTOP_LEVEL_EXCEPTION_FILTER previous = SetUnhandledExceptionFilter(OnUnhandledException);
  // Only the first installation keeps the earlier filter; a repeated one would get this file's own
  // filter back and lose it.
  if (!g_installed) g_previous = previous;
  g_installed = true;
  signal(SIGABRT, OnAbort);
}

void ReleaseCrashCatcher() {
  // Without an installation there is no saved filter, and setting null would remove whichever one
  // is active.
  if (!g_installed) return;
  SetUnhandledExceptionFilter(g_previous);
  signal(SIGABRT, SIG_DFL);
  // Lets a later installation save the then current filter anew.
  g_installed = false;
}
