// Paths of the client's data folders, looked up from the shell folders without creating
// them. backslash asks for a trailing "\". When the shell cannot name a folder the result
// is relative and starts with "CorvexaData".
#pragma once

#include <string>

std::wstring GetDataFolder(bool backslash);        // <roaming app data>\CorvexaData
std::wstring GetCommonDataFolder(bool backslash);  // <common app data>\CorvexaData
std::wstring GetLogFolder(bool backslash);         // GetDataFolder(true) + "logs"
std::wstring GetCacheFolder(bool backslash);       // GetDataFolder(true) + "Cache"
std::wstring GetUpdateFolder(bool backslash);      // GetDataFolder(true) + "update"
std::wstring GetUploadFolder(bool backslash);      // GetDataFolder(true) + "upload"
std::wstring GetConfigIniPath();                   // GetDataFolder(false) + "\config.ini"
