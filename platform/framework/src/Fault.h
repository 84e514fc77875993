// Ends the process by a real fault of the kind named, as a crash would: "segv" (a write to
// address 0), "ill" (an illegal instruction), "abrt" (abort) or "bus" (a bus error where
// the host has one). Other names return.
#pragma once

#include <string>

void CauseFault(const std::string& kind);

// The host's bus error (one file per host).
void CauseBusFault();
