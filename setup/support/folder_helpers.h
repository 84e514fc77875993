// Folders and files. What these helpers create takes the rights its parent passes on; only
// CreateSharedFolder adds full access for the group "Users" (GrantFolderRights; its result
// never changes theirs). Paths of 260 units or more are refused where a helper copies them.
#pragma once

#include "win32/api.h"

// Modes of DeleteFolder.
enum DeleteFolderMode {
  DeleteAll = 0,          // every file and subfolder, then the folder itself
  DeleteFilesOnly = 1,    // every file below; all folders stay
  DeleteFoldersOnly = 2,  // files stay; folders that end up empty go
};

// Creates one folder. With createParents, a missing parent chain is created too. False
// when it could not be created, also when it exists already (callers test first).
bool CreateFolder(LPCWSTR path, bool createParents);
// CreateFolder with its parents, for a folder every user of the machine writes in (the
// install folder, the all-users data folder): on Vista or later the folder created, and
// none of the parents created on the way, gets full access for "Users", set through a
// handle of that folder. False when it exists already, could not be created, or is not a
// plain folder (a link) once created.
bool CreateSharedFolder(LPCWSTR path);
// Creates every missing folder of the path, from the first component after the drive on;
// a trailing backslash is allowed. Nothing for null, an existing folder, a path of 260
// units or more, or one without a backslash. Failures are silent.
void CreateFolderTree(LPCWSTR path);
// CreateFolderTree for the part before the last backslash.
void CreateParentFolders(LPCWSTR path);
// CreateFileW; with createFolders, a failure with ERROR_PATH_NOT_FOUND (of a request that
// may create or write) creates the parent folders and tries once more. Returns the handle or
// INVALID_HANDLE_VALUE.
HANDLE CreateFileWithFolders(LPCWSTR name, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                             DWORD disposition, DWORD flags, HANDLE templateFile, bool createFolders);
// Deletes a file, once more after clearing its read-only attribute.
bool DeleteFileForce(LPCWSTR path);
// Deletes below and including path as mode says (DeleteFolderMode). Read-only files and
// folders are deleted too; links are never followed (modes 0 and 2 remove a directory link
// itself, mode 1 leaves it), also when path itself is one or a folder is swapped for one
// during the deletion: each folder is held (HeldFolder) while it is listed and emptied.
// False for null or a length outside 2..260, or when the folder cannot be listed. Otherwise, modes 0 and 2: whether the folder itself went;
// mode 1: the outcome of the last deletion below it (true when there was none). Entries
// that cannot be deleted are skipped; the walk goes on with the rest.
bool DeleteFolder(LPCWSTR path, int mode);
// Makes sure the folder for a file path exists: nothing when the path exists; a path
// without an extension (or ending in "\") is created as a folder tree; otherwise its
// parent folders are. Errors are ignored.
void EnsureFolderForFile(LPCWSTR path);
