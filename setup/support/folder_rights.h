// Granting an account access to an open file or folder. It works on the handle, never on a
// name: what was opened gets the entry, whatever stands at the name by then.
#pragma once

#include "win32/api.h"

// Adds one inheritable (object and container inherit) access-allowed entry for account to
// the DACL of what `object` has open (opened with READ_CONTROL and WRITE_DAC): earlier
// explicit entries for the account are dropped, other explicit entries stay in front,
// inherited entries stay behind, and the DACL's auto-inherit or protected state is kept.
// True only when the new DACL was written; on failure the object is unchanged.
bool GrantFolderRights(HANDLE object, LPCWSTR account, DWORD accessMask);
