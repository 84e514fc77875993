/*
 * Guards start-up with a named mutex and keeps the silent flag, which must be set before
 * InitSingleInstance reads it to decide whether a second run shows a message.
 */
#include "app/single_instance.h"

#include "app/lang_message.h"
#include "support/os_info.h"
#include "support/scoped_handle.h"

namespace {
const wchar_t kSetupMutexName[] = L"Corvexa{5A1C9E27-0D4B-4F62-9B13-7E58C2A4D0F6}";

bool g_bSilent = false;
ScopedHandle g_setupMutex;
}  // namespace

void SetSilentFlag(bool silent) {
  g_bSilent = silent;
}

bool GetSilentFlag() {
  return g_bSilent;
}

bool InitSingleInstance(HINSTANCE instance) {
  if (FAILED(CoInitialize(nullptr))) return false;

  HANDLE mutex = CreateMutexW(nullptr, TRUE, kSetupMutexName);
  // Read at once, before Reset or another call can replace the thread's last error.
  const DWORD error = GetLastError();
  g_setupMutex.Reset(mutex);
  if (error == ERROR_ALREADY_EXISTS) {
    if (!g_bSilent) ShowLangMessage(L"#TEXT_TIP_ALREADY_RUN");
    g_setupMutex.Reset();
    return false;
  }

  InitSystemHelpers(instance);
  return true;
}

void ExitCleanup() {
  g_setupMutex.Reset();
  ReleaseSystemHelpers();
  CoUninitialize();
}
