// Names and constants of the product that the install steps share.
#pragma once

#include <string>

#include "corvexa_version.h"
#include "win32/api.h"

// The version of the client the payload carries; it also names the version folder.
inline constexpr const wchar_t* kSetupVersion = CORVEXA_VERSION_W;
// Latin name: files, folders, keys; and the name shown on other than Chinese systems.
inline constexpr const wchar_t* kProductName = L"Corvexa";
// Chinese name, shown when the user's UI language is Chinese.
inline constexpr const wchar_t* kProductNameCn = L"科维萨";

// The client's executables, by file name.
inline constexpr const wchar_t* kLaunchExe = L"Launch.exe";
inline constexpr const wchar_t* kClientExe = L"Corvexa.exe";
inline constexpr const wchar_t* kPluginExe = L"QuilletPlugin.exe";
inline constexpr const wchar_t* kBrowserPageExe = L"qor-browser-page.exe";
inline constexpr const wchar_t* kUninstallExe = L"uninst.exe";

// The uninstall entry, which also records the install folder and version.
inline constexpr const wchar_t* kUninstallKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvexa";

// WM_USER + 1234: the install progress in percent (wParam), posted to the wizard window.
inline constexpr UINT WM_INSTALL_PROGRESS = WM_USER + 1234;

// Four dot-separated numbers, as "2.25.0.337": the name of a version folder.
bool IsVersionFolderName(const std::wstring& name);

// True when GetUserDefaultUILanguage is Chinese (Taiwan 1028, PRC 2052, Hong Kong 3076,
// Singapore 4100); every other language, Macao included, counts as English.
bool IsChineseUiLanguage();
// kProductNameCn on a Chinese UI, else kProductName.
LPCWSTR ProductDisplayName();
