// A folder the setup makes its own at a place ordinary users can fill first (the install
// folder, the client's data folders): whatever else stands there is cleared away, and the
// folder is held (HeldFolder) so that it cannot be swapped for a link while the setup works
// below it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/held_folder.h"

// Holds path (no trailing "\") as a plain folder: a link in its place is removed as a
// link, a file of its own is moved aside to "<path>.moved", a missing folder is created
// (CreateSharedFolder when shared, else with what its parents pass on). Each change adds a
// log line to *notes. Null, and a line, when it is still no folder that can be held after
// two tries, or the place is reached through a link that cannot be removed.
std::unique_ptr<HeldFolder> HoldOwnFolder(const std::wstring& path, bool shared, std::vector<std::wstring>* notes);
