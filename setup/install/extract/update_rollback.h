// Settles what an update left in an install folder (UpdateJournal): a journal that is not
// marked complete is rolled back (every old file set aside goes back to its place, every
// folder and file the update added goes), then the journal and both folders are removed.
// A journal that cannot be trusted (a link, a file of several names, a line that does not
// check, a name that would leave the install folder) is not followed, only removed. Nothing
// is done through a link, and nothing outside the install folder is touched.
#pragma once

#include <string>
#include <vector>

// installFolder: a full path without a trailing "\". What was done is added to *notes, one
// line each (nothing when there was nothing to settle). True when a rollback was done.
bool RollBackUpdate(const std::wstring& installFolder, std::vector<std::wstring>* notes);
