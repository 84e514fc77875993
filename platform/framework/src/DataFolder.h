// The client's data folder: "CorvexaData" in the roaming application-data folder of the
// emulated machine, the same folder the setup program cleans.
#pragma once

#include <filesystem>

// The host path, created with its "logs", "dumps" and "work" folders on first use; empty
// when the machine has no such folder.
const std::filesystem::path& ClientDataFolder();
