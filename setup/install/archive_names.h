// The names at the top of a 7z archive held in memory, read from its database without
// unpacking anything.
#pragma once

#include <string>
#include <vector>

#include "win32/api.h"

// Adds the first path component of every entry to names, each once (compared without
// case). False when the archive cannot be opened; names is then left as it was.
bool Read7zipTopLevelNames(const void* data, size_t size, std::vector<std::wstring>& names);
