#include "support/own_folder.h"

#include "support/folder_helpers.h"

namespace {
std::unique_ptr<HeldFolder> Refused(const std::wstring& path, std::vector<std::wstring>* notes) {
  notes->push_back(L"The setup's folder cannot be held as a folder, it is not used: " + path);
  return nullptr;
}
}  // namespace

std::unique_ptr<HeldFolder> HoldOwnFolder(const std::wstring& path, bool shared, std::vector<std::wstring>* notes) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto held = std::make_unique<HeldFolder>(path.c_str());
    switch (held->GetState()) {
      case HeldFolder::Folder:
        return held;
      case HeldFolder::Link:
        notes->push_back(L"A link in the place of the setup's folder is removed: " + path);
        if (!RemoveLink(path.c_str())) return Refused(path, notes);
        break;
      case HeldFolder::NotFolder:
        // A rename by name follows a link the system does not show as one: only a file of
        // its own at that very path is moved.
        if (ReachedThroughLink(path.c_str())) return Refused(path, notes);
        notes->push_back(L"What is in the place of the setup's folder is moved aside to .moved: " + path);
        MoveFileExW(path.c_str(), (path + L".moved").c_str(), 0);
        break;
      case HeldFolder::Missing:
        break;
    }
    if (shared)
      CreateSharedFolder(path.c_str());
    else
      CreateFolder(path.c_str(), true);
  }
  return Refused(path, notes);
}
