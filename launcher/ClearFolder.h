// Empties a folder: files and symbolic links (dangling ones too) are deleted, links are never
// followed, so what they point to stays as it is; sub-folders are emptied the same way; a
// sub-folder that was empty from the start is removed, one that held entries stays. With
// removeIfEmpty an empty folder itself goes. Each entry is looked at again, without following
// it, right before it is deleted or entered, so an entry replaced after the listing (a folder
// swapped for a link) is deleted as what it is then, never followed. A folder that is itself
// a link is left alone.
#pragma once

#include <QString>

// True when everything could be deleted (also for a folder that does not exist).
bool clearFolder(const QString& path, bool removeIfEmpty);
