// The rights of the folders the setup creates for every user of the machine (the install
// folder, the all-users data folder): full access for the local group "Users". The result
// is ignored by every caller.
#pragma once

#include "support/folder_rights.h"

inline void GrantUserRights(HANDLE folder) { GrantFolderRights(folder, L"Users", GENERIC_ALL); }
