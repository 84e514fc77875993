// Path functions of the shell light-weight utility library. Buffers are MAX_PATH characters
// unless a function says otherwise; results follow the documented Windows behaviour,
// including its odd corners (roots keep their backslash, ".." cannot climb above a root).
#pragma once

#include "win32/types.h"

BOOL WINAPI PathFileExistsW(LPCWSTR pszPath);
BOOL WINAPI PathIsDirectoryW(LPCWSTR pszPath);  // FILE_ATTRIBUTE_DIRECTORY when a folder, else FALSE
BOOL WINAPI PathIsDirectoryEmptyW(LPCWSTR pszPath);
BOOL WINAPI PathAppendW(LPWSTR pszPath, LPCWSTR pszMore);
LPWSTR WINAPI PathCombineW(LPWSTR pszDest, LPCWSTR pszDir, LPCWSTR pszFile);
BOOL WINAPI PathRemoveFileSpecW(LPWSTR pszPath);
BOOL WINAPI PathStripToRootW(LPWSTR pszPath);
LPWSTR WINAPI PathAddBackslashW(LPWSTR pszPath);
LPWSTR WINAPI PathRemoveBackslashW(LPWSTR pszPath);
BOOL WINAPI PathCanonicalizeW(LPWSTR pszBuf, LPCWSTR pszPath);
LPWSTR WINAPI PathFindFileNameW(LPCWSTR pszPath);
LPWSTR WINAPI PathFindExtensionW(LPCWSTR pszPath);
BOOL WINAPI PathIsRootW(LPCWSTR pszPath);
BOOL WINAPI PathIsRelativeW(LPCWSTR pszPath);
BOOL WINAPI PathIsUNCW(LPCWSTR pszPath);
void WINAPI PathRemoveExtensionW(LPWSTR pszPath);
BOOL WINAPI PathRenameExtensionW(LPWSTR pszPath, LPCWSTR pszExt);
BOOL WINAPI PathAddExtensionW(LPWSTR pszPath, LPCWSTR pszExt);
void WINAPI PathStripPathW(LPWSTR pszPath);
int WINAPI PathGetDriveNumberW(LPCWSTR pszPath);
LPWSTR WINAPI PathSkipRootW(LPCWSTR pszPath);
void WINAPI PathUnquoteSpacesW(LPWSTR lpsz);
BOOL WINAPI PathQuoteSpacesW(LPWSTR lpsz);
LPWSTR WINAPI PathFindNextComponentW(LPCWSTR pszPath);
BOOL WINAPI PathMatchSpecW(LPCWSTR pszFile, LPCWSTR pszSpec);
