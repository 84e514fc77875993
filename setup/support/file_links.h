// Names that reach a file of someone else: links, and files with more than one name (hard
// links). The elevated setup writes no file through such a name.
#pragma once

#include "win32/api.h"

// True when the open file is not a link and has this one name only.
bool IsSoleName(HANDLE file);
// Removes the name at path when it is a link or one of several names of a file (what it
// reaches stays as it is), so that the next write there makes a file of its own. True
// when a name was removed.
bool RemoveSharedName(LPCWSTR path);
// Removes whatever stands at path as itself: a link as a link, a folder with what it holds
// (DeleteFolder), one name of a file of several, or a file (with the read-only retry).
void RemoveWhatIsAt(LPCWSTR path);
