// Granting an account access to a file or folder.
#pragma once

#include "win32/api.h"

// Adds one inheritable (object and container inherit) access-allowed entry for account to
// the object's DACL: earlier explicit entries for the account are dropped, other explicit
// entries stay in front, inherited entries stay behind, and the DACL's auto-inherit or
// protected state is kept. True only when the new DACL was written; on failure the object
// is unchanged.
bool GrantFolderRights(LPCWSTR path, LPCWSTR account, DWORD accessMask);
