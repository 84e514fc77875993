// The client's data folder: "CorvexaData" in the roaming application-data folder (of the
// emulated machine, on the layer), the same folder the setup program cleans.
#pragma once

#include <filesystem>

// The folder, created with its "logs", "dumps" and "work" folders on first use; empty when
// the machine has no roaming application-data folder.
const std::filesystem::path& ClientDataFolder();

// Where the folder lies on this host (one file per host); empty when it cannot be found.
std::filesystem::path FindDataFolder();
