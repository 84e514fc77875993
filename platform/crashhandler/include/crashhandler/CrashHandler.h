// The client's crash handler (libcrashhandler.so or crashhandler.dll, beside the program): on
// a fatal signal (SIGSEGV, SIGFPE, SIGABRT, SIGILL, SIGBUS), or on Windows an unhandled
// exception or abort(), it writes a dump file into the data folder's "dumps" (a text dump,
// or on Windows a minidump), calls the installed callback with the dump's path on a thread
// of its own, then lets the crash end the process.
//
// Call order: SetupAppCenter (early, on the GUI thread) -> InitDumpHandler.
#pragma once

#include <functional>

#include "framework/Singleton.h"

#if defined(_WIN32)
#if defined(CRASHHANDLER_BUILD)
#define CRASHHANDLER_API __declspec(dllexport)
#else
#define CRASHHANDLER_API __declspec(dllimport)
#endif
#else
#define CRASHHANDLER_API __attribute__((visibility("default")))
#endif

class CRASHHANDLER_API CrashHandler {
 public:
  using DumpCallback = std::function<void(const wchar_t* dumpPath, void* context)>;

  CrashHandler();
  ~CrashHandler();
  CrashHandler(const CrashHandler&) = delete;
  CrashHandler& operator=(const CrashHandler&) = delete;

  // Prepares what a crash needs before it happens: the thread that runs the callback, the
  // dump writer and, on POSIX hosts, the calling thread's alternate signal stack (a stack
  // overflow can still be reported).
  void SetupAppCenter();
  // Catches the fatal signals from now on. name starts the dump file's name.
  bool InitDumpHandler(const char* name, DumpCallback callback, void* context);
};
