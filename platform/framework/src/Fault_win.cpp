#include "Fault.h"
#include "win32/api.h"

// Windows has no bus-error signal: a misaligned access that the processor refuses is
// reported as EXCEPTION_DATATYPE_MISALIGNMENT, raised here as the hardware would.
void CauseBusFault() { RaiseException(EXCEPTION_DATATYPE_MISALIGNMENT, EXCEPTION_NONCONTINUABLE, 0, nullptr); }
