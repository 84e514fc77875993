// The folder dialog of the path panel and the question before a used product folder is
// installed over.
#pragma once

#include <string>

#include "win32/api.h"

// Shows the system's folder dialog once (owner, title "#TEXT_TIP_SELECT_PATH", whole shell
// namespace), opening at the folder chosen last. True with the chosen file-system folder;
// false when the user cancels or picks a folder that has no file-system path.
bool BrowseForInstallFolder(HWND owner, std::wstring& folder);

// The dialog's callback: once the dialog is ready it selects the folder chosen last.
int CALLBACK BrowseCallbackProc(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);

// True when the search pattern finds nothing but "." and "..", or cannot start.
bool IsFolderEmpty(LPCWSTR pattern);

// Whether a folder taken from the dialog needs ConfirmCoverFolder first: it holds
// something and its path names "Corvexa" (case-sensitive) after its first character.
bool NeedsCoverConfirmation(const std::wstring& folder);

// Asks whether to install over the folder (MB_YESNO, caption "#TEXT_TIP"), modal to the
// owner so the wizard takes no clicks meanwhile; returns IDYES or IDNO. The text "#TEXT_TIP_COVER_PATH" gets the folder name "Corvexa";
// a text with two "%s" (the Chinese one) gets the chosen folder as location first.
int ConfirmCoverFolder(HWND owner, const std::wstring& folder);
