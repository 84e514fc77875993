// Crash capture, armed when the framework's configuration service is up: the work folder is
// emptied and the crash handler's dump handler installed. After a crash the crash is
// recorded in store 1 and reported as event "DM1002".
#pragma once

#include "framework/Interfaces.h"

void onConfigReady(Application::IApplication& app);
// The dump handler's callback; runs on the crash handler's thread.
void onDumpWritten(const wchar_t* dumpPath, void* context);
