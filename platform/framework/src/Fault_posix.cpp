/*
 * Raises SIGBUS on the calling thread, as a real bus error would.
 */
#include <signal.h>

#include "Fault.h"

void CauseBusFault() { raise(SIGBUS); }
