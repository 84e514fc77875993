// Printing a log file as a running setup program appends to it.
#pragma once

#include <filesystem>

#include "record_text.h"

namespace setuplog {

// Prints every record of the file, then polls for new ones until SIGINT. Returns the exit
// code: 0, or 1 when the file turned out damaged (a header without the signature) or
// could not be read.
int FollowLog(const std::filesystem::path& file, const PrintOptions& options);

}  // namespace setuplog
