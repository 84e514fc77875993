// The folder of the running stand-in executable (host path).
#pragma once

#include <filesystem>

std::filesystem::path SelfFolder();
