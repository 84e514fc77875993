// The rights every folder and file the setup creates for users gets: full access for the
// local group "Users". The result is ignored by every caller.
#pragma once

#include "support/folder_rights.h"

inline void GrantUserRights(LPCWSTR path) { GrantFolderRights(path, L"Users", GENERIC_ALL); }
