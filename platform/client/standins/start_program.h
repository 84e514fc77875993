// Starts a program with arguments and does not wait for it; false when it cannot start.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments);
