// 8.3 names, as NTFS gives them to names that are not already 8.3 names.
#pragma once

#include <filesystem>
#include <string>

namespace winlayer {

// The short name of `name` in the host folder `folder` ("PROGRA~2" for the second of
// "Program Files" and "Program Files (x86)"); the name itself when it already fits 8.3.
std::wstring ShortName(const std::filesystem::path& folder, const std::wstring& name);

}  // namespace winlayer
