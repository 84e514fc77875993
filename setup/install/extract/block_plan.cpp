#include "install/extract/block_plan.h"

#include <map>
#include <set>

#include "install/extract/archive_names.h"
#include "install/extract/entry_name.h"
#include "install/extract/folder_stream.h"

namespace {
// The group of entry `index`: its block, or kNoBlock for folders and empty files, which the
// extraction's own thread writes in their turn.
const UInt32 kNoBlock = 0xFFFFFFFF;

// The groups that listed a path so far, as a file and as a folder (folder entries and the
// parents of every entry), by the path in upper case.
class PathsSeen {
 public:
  // Whether a group other than `group` listed `key` as a file, or also as a folder.
  bool OtherFile(const std::wstring& key, UInt32 group) const { return Other(m_files, key, group); }
  bool OtherAny(const std::wstring& key, UInt32 group) const {
    return Other(m_files, key, group) || Other(m_folders, key, group);
  }
  void AddFile(const std::wstring& key, UInt32 group) { m_files[key].insert(group); }
  void AddFolder(const std::wstring& key, UInt32 group) { m_folders[key].insert(group); }

 private:
  using Groups = std::map<std::wstring, std::set<UInt32>>;
  static bool Other(const Groups& groups, const std::wstring& key, UInt32 group) {
    const auto found = groups.find(key);
    return found != groups.end() && (found->second.size() > 1 || *found->second.begin() != group);
  }

  Groups m_files;
  Groups m_folders;
};
}  // namespace

std::wstring PathKey(std::wstring path) {
  if (!path.empty()) CharUpperW(&path[0]);
  return path;
}

std::vector<std::wstring> FoldersAbove(const std::wstring& path, size_t destinationLength) {
  std::vector<std::wstring> folders;
  for (size_t end = path.find(L'\\', destinationLength + 1); end != std::wstring::npos; end = path.find(L'\\', end + 1))
    folders.push_back(path.substr(0, end));
  return folders;
}

std::vector<bool> BlocksAhead(const CSzArEx& db, const std::wstring& destination) {
  std::vector<bool> ahead(db.db.NumFolders, false);
  for (UInt32 folder = 0; folder < db.db.NumFolders; ++folder)
    ahead[folder] = FolderStream::Decodes(db, folder);

  PathsSeen seen;
  for (UInt32 i = 0; i < db.NumFiles; ++i) {
    std::wstring path;
    // A refused name is refused by whichever thread writes it; it creates nothing.
    if (!EntryOutputPath(destination.c_str(), ArchiveEntryName(db, i).c_str(), &path)) continue;
    const std::wstring key = PathKey(path);
    const UInt32 group = db.FileToFolder[i];
    const bool folder = SzArEx_IsDir(&db, i) != 0;
    // The entry itself against what came before, then each of its parents below the
    // destination against the files that came before.
    bool meets = folder ? seen.OtherFile(key, group) : seen.OtherAny(key, group);
    for (const std::wstring& parent : FoldersAbove(key, destination.size())) {
      meets = meets || seen.OtherFile(parent, group);
      seen.AddFolder(parent, group);
    }
    if (folder)
      seen.AddFolder(key, group);
    else
      seen.AddFile(key, group);
    if (meets && group != kNoBlock) ahead[group] = false;
  }
  return ahead;
}
