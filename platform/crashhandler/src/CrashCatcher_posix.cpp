/*
 * Splits crash handling between the crashed thread and a waiting callback thread. The signal
 * handler writes the dump, wakes the thread through one pipe and waits on a second pipe for its
 * reply, then restores the default action and raises the signal again. Everything the handler
 * reads is set up beforehand: the pipes and thread by the preparation step, the name, folder and
 * target just before the handlers go in.
 */
#include "CrashCatcher.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <QString>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <thread>

#include "DumpWriter_posix.h"

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGFPE, SIGABRT, SIGILL, SIGBUS};
constexpr int kCallbackWaitMs = 10000;

// Read by the signal handler, so plain storage that outlives every use.
CrashTarget* g_target = nullptr;
// Fixed buffers, so that the handler need not allocate memory, which could deadlock if the crash
// hit inside the allocator.
char g_name[64];
char g_folder[PATH_MAX];
char g_dumpPath[PATH_MAX];
int g_folderFd = -1;
// Request goes from handler to callback thread, reply goes back; index 0 is the read end, and -1
// means not created yet.
int g_request[2] = {-1, -1};
int g_reply[2] = {-1, -1};
// Set by the first crash and never cleared.
std::atomic<bool> g_handling{false};

// Runs on an ordinary thread, so converting the path and calling the callback may allocate, which
// a signal handler must not do.
void CallbackLoop() {
  for (;;) {
    char byte;
    ssize_t n = ::read(g_request[0], &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    std::wstring path = QString::fromUtf8(g_dumpPath).toStdWString();
    if (g_target && g_target->callback) g_target->callback(path.c_str(), g_target->context);
    // Sent even without a callback, so the crashed thread does not sit out the full wait.
    [[maybe_unused]] ssize_t written = ::write(g_reply[1], "x", 1);
  }
}

void EndBySignal(int signal) {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  raise(signal);  // delivered when the handler returns; a hardware fault also recurs then
}

void WaitForCallback() {
  // Without a pipe, or when the write fails, nobody would answer, so the wait is skipped.
  if (g_request[1] < 0 || ::write(g_request[1], "x", 1) != 1) return;
  pollfd reply = {g_reply[0], POLLIN, 0};
  // Only an interrupted poll is repeated; a reply or a time-out ends the wait.
  while (::poll(&reply, 1, kCallbackWaitMs) < 0 && errno == EINTR) {
  }
}

void OnFatalSignal(int signal, siginfo_t* info, void*) {
  // The exchange comes first: a later crash, even one inside the callback, finds true and goes
  // straight to the default action. A failed dump also skips the callback.
  if (!g_handling.exchange(true) && WriteDump(g_folderFd, g_folder, g_name, signal, info, g_dumpPath, sizeof g_dumpPath))
    WaitForCallback();
  EndBySignal(signal);
}

// Cuts to size - 1 bytes and always terminates: the 64-byte name buffer keeps at most 63. The size
// must be at least 1.
void CopyText(char* to, size_t size, const std::string& from) {
  size_t n = from.size() < size - 1 ? from.size() : size - 1;
  from.copy(to, n);
  to[n] = '\0';
}

}  // namespace

void PrepareCrashCatcher() {
  // An existing pipe marks the work as done, so repeated calls change nothing.
  if (g_request[0] >= 0) return;
  PrepareDumpWriter();
  stack_t stack = {};
  stack.ss_size = 64 * 1024;
  // After a stack overflow the normal stack has no room left for the handler.
  stack.ss_sp = std::malloc(stack.ss_size);  // the process's for good, like the handler itself
  if (stack.ss_sp) sigaltstack(&stack, nullptr);
  if (::pipe2(g_request, O_CLOEXEC) != 0 || ::pipe2(g_reply, O_CLOEXEC) != 0) return;
  std::thread(CallbackLoop).detach();
}

void CatchCrashes(CrashTarget target) {
  PrepareCrashCatcher();
  CopyText(g_name, sizeof g_name, target.name);
  CopyText(g_folder, sizeof g_folder, target.folder);
  if (g_folderFd >= 0) ::close(g_folderFd);
  // Opened ahead of time, so the handler receives a ready descriptor.
  g_folderFd = OpenDumpFolder(g_folder);
  delete g_target;
  g_target = new CrashTarget(std::move(target));
  struct sigaction action = {};
  action.sa_sigaction = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  // Installed last, when the buffers, folder and target they use are filled.
  for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

// Only the signal actions go back to default; the thread, pipes and target stay, so crashes can be
// caught again later.
void ReleaseCrashCatcher() {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int signal : kSignals) sigaction(signal, &action, nullptr);
}
