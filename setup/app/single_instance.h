// One setup program at a time, machine-wide, through the setup mutex
// "Corvexa{5A1C9E27-0D4B-4F62-9B13-7E58C2A4D0F6}", held from start-up to ExitCleanup.
#pragma once

#include "win32/api.h"

// Whether this run is silent ("/Silentinstall"): set once by the entry point.
void SetSilentFlag(bool silent);
bool GetSilentFlag();

// Starts COM for the main thread, creates and owns the setup mutex and initialises the
// system helpers. False when the process must end at once: COM failed, or another setup
// program holds the mutex (told by a message box unless silent).
bool InitSingleInstance(HINSTANCE instance);

// Closes the setup mutex, releases the system helpers and ends COM on this thread.
void ExitCleanup();
